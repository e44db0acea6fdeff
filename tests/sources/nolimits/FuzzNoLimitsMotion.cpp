// Feeds sequences of arbitrary NoLimits 1 memory blocks to the NoLimits maths.
#include "sources/nolimits/NoLimits1Blocks.h"
#include "sources/nolimits/NoLimitsMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::NoLimits::NoLimitsMotion motion;
    Source::SourceOutput output;
    memorytest::forEachStep<Source::NoLimits::NoLimits1Blocks>(
        data, size, [&] { motion.reset(); },
        [&](const Source::NoLimits::NoLimits1Blocks& blocks) {
            motion.update(blocks.toSample(), Source::NoLimits::NoLimitsVersion::NoLimits1, output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
