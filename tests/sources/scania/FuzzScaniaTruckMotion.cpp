// Feeds sequences of arbitrary truck states to the Scania Truck Simulator maths.
#include "sources/scania/ScaniaGravity.h"
#include "sources/scania/ScaniaTruckMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::ScaniaTruck::ScaniaGravity::reset();
    Source::ScaniaTruck::ScaniaTruckMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    memorytest::runMotion<Source::ScaniaTruck::ScaniaTruckBlocks>(motion, data, size);
    return 0;
}
