#pragma once

#include "core/filter/Biquad.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXAircraft.h"
#include "sources/interface/SourceOutput.h"
#include "sources/nolimits/NoLimitsSample.h"
#include "sources/processexplorer/SampleHistory.h"

namespace Source::NoLimits {

// The two ways a NoLimits simulator is read; they differ in the axes of the G vector.
enum class NoLimitsVersion { NoLimits1, NoLimits2 };

// What the NoLimits source makes of successive samples: the G vector without gravity as
// trajectory, the tilt from the pose, no handling, and ground rumble driven by the speed.
class alignas(16) NoLimitsMotion : public core::matrix::AlignedObject {
public:
    NoLimitsMotion();

    // Forgets both samples: the next one only primes.
    void reset();
    // One sample. A sample holding values that are not finite numbers, or whose pose is not
    // a rotation, is no new data: valid is false and the history and filter stay as they were.
    void update(const NoLimitsSample& sample, NoLimitsVersion version, SourceOutput& output);

private:
    ProcessMemory::SampleHistory<NoLimitsSample> history;
    core::filter::Biquad<float> speedFilter;
    Source::FX::FXAircraft effects;
};

}  // namespace Source::NoLimits
