// Feeds sequences of arbitrary car states to the Richard Burns Rally maths.
#include "sources/rbr/RBRMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::RBR::RBRMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    memorytest::runMotion<Source::RBR::RBRCarBlocks>(motion, data, size);
    return 0;
}
