// Feeds sequences of arbitrary car states to the NFS Shift maths.
#include "sources/nfss/NFSSMotion.h"
#include "tests/sources/memorygames/MotionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Source::NFSS::NFSSMotion motion(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    memorytest::runMotion<Source::NFSS::NFSSCarBlocks>(motion, data, size);
    return 0;
}
