// Feeds sequences of arbitrary car records to the WRC 4 maths.
#include "sources/wrc4/WRC4Motion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::WRC4::WRC4Motion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    memorytest::runMotion<Source::WRC4::WRC4CarBlocks>(motion, data, size);
    return 0;
}
