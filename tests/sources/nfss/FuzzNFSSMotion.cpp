// Feeds sequences of arbitrary car states to the NFS Shift maths.
#include "sources/nfss/NFSSMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::NFSS::NFSSMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    Source::SourceOutput output;
    memorytest::forEachStep<Source::NFSS::NFSSCarBlocks>(
        data, size, [&] { motion.reset(); },
        [&](const Source::NFSS::NFSSCarBlocks& blocks) {
            motion.update(blocks, output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
