#include "tests/sources/memorygames/MotionTestSupport.h"

#include <cmath>

namespace memorytest {

::testing::AssertionResult near(const core::matrix::GPVector3& actual, const core::matrix::GPVector3& expected,
                                float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ") within "
                                         << tolerance;
}

}  // namespace memorytest
