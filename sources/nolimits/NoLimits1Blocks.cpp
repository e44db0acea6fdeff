#include "sources/nolimits/NoLimits1Blocks.h"

#include "sources/processexplorer/MemoryValues.h"

namespace Source::NoLimits {

NoLimitsSample NoLimits1Blocks::toSample() const {
    NoLimitsSample sample;
    sample.speed = speed;
    sample.gForce = Source::ProcessMemory::vectorOf(gForce);
    sample.pose = Source::ProcessMemory::matrixOf(pose);
    return sample;
}

}  // namespace Source::NoLimits
