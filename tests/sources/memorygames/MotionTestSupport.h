#pragma once

#include <gtest/gtest.h>

#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "tests/sources/memorygames/MotionFuzz.h"

// Helpers for the tests of the memory-reading sources' maths.
namespace memorytest {

// The lever arm of the car sources.
inline core::matrix::GPVector3 carLever() {
    return core::matrix::GPVector3(0.0f, 0.9f, 0.45f);
}

// Metres per second squared in G, as the sources convert them.
constexpr float perG = 0.101936795f;

::testing::AssertionResult near(const core::matrix::GPVector3& actual, const core::matrix::GPVector3& expected,
                                float tolerance = 1e-5f);

}  // namespace memorytest
