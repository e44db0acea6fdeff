// Feeds sequences of arbitrary truck states to the Scania Truck Simulator maths.
#include "sources/scania/ScaniaGravity.h"
#include "sources/scania/ScaniaTruckMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::ScaniaTruck::ScaniaGravity::reset();
    Source::ScaniaTruck::ScaniaTruckMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    Source::SourceOutput output;
    memorytest::forEachStep<Source::ScaniaTruck::ScaniaTruckBlocks>(
        data, size, [&] { motion.reset(); },
        [&](const Source::ScaniaTruck::ScaniaTruckBlocks& blocks) {
            motion.update(blocks, output);
            fuzzsupport::checkOutput(output);
        });
    return 0;
}
