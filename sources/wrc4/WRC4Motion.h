#pragma once

#include "core/filter/Biquad.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/SourceOutput.h"
#include "sources/processexplorer/SampleHistory.h"
#include "sources/wrc4/WRC4CarBlocks.h"

namespace Source::WRC4 {

// What the WRC 4 source makes of successive car matrices: velocity and angular velocity
// derived from them, their filtered changes as acceleration and rotation felt at the
// driver, and the tilt. Outputs begin with the third state of a new time stamp.
class alignas(16) WRC4Motion : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit WRC4Motion(const core::matrix::GPVector3& lever);

    // Forgets the states and rates and clears the filters.
    void reset();
    // Whether a state has been taken since the last reset: from then on a broken chain means
    // the game is lost.
    bool hasSample() const { return history.haveSample; }
    // One car record read from the game. A record holding values that are not finite
    // numbers is no new data: valid is false and the history and filters stay as they were.
    // The effects vector is never written.
    void update(const WRC4CarBlocks& blocks, SourceOutput& output);

private:
    struct alignas(16) CarState {
        core::matrix::Matrix4 r;
        float timeStamp = 0.0f;
    };

    core::matrix::GPVector3 lever;
    ProcessMemory::SampleHistory<CarState> history;
    core::matrix::GPVector3 velocity;
    core::matrix::GPVector3 previousVelocity;
    core::matrix::GPVector3 angularVelocity;
    core::matrix::GPVector3 previousAngularVelocity;
    bool velocityValid = false;
    bool previousVelocityValid = false;
    bool rateValid = false;
    bool previousRateValid = false;
    core::filter::Biquad<core::matrix::GPVector3> accelerationFilter;
    core::filter::Biquad<core::matrix::GPVector3> rotationFilter;
};

}  // namespace Source::WRC4
