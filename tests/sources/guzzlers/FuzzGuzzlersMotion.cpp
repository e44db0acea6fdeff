// Feeds sequences of arbitrary car matrices to the Gas Guzzlers maths, 10 ms apart.
#include "sources/guzzlers/GuzzlersMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::Guzzlers::GuzzlersMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    Source::SourceOutput output;
    double now = 100.0;
    memorytest::forEachStep<Source::Guzzlers::GuzzlersCarBlocks>(
        data, size, [&] { motion.reset(); },
        [&](const Source::Guzzlers::GuzzlersCarBlocks& blocks) {
            now += 0.01;
            motion.update(blocks, now, output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
