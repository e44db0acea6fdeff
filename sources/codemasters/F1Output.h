#pragma once

#include "core/matrix/GPVector3.h"
#include "sources/codemasters/VehicleFrame.h"
#include "sources/interface/SourceOutput.h"

namespace Source::CodeMasters {

// What the F1 sources take of one record: the time and the player's car in world axes.
struct alignas(16) CarSample {
    core::matrix::GPVector3 position;
    core::matrix::GPVector3 velocity;
    core::matrix::GPVector3 lateral;  // unit vector of the right (lateral) axis
    core::matrix::GPVector3 forward;  // unit vector of the longitudinal axis
    float time = 0.0f;
};

// The legacy F1 packet ends a tick of non-positive dt silently and before the output is
// begun; the motion packets begin it, log "Negative DT: " and end it, and log "DT: " for
// every other tick.
enum class F1TimeRule { Legacy, MotionPacket };

// The output of an F1 tick with new data, by plain differences of the two records: the
// trajectory from the velocity change, the rotation rate from the two frames, handling
// from the change of rotation rate (only while moving and when a previous rate exists),
// no effects. location names the source in the log.
void computeF1Output(const CarSample& now, const CarSample& before, bool moving, RotationRates& rates,
                     const core::matrix::GPVector3& handlingLever, F1TimeRule timeRule, const char* location,
                     SourceOutput& output);

}  // namespace Source::CodeMasters
