#pragma once

#include <gtest/gtest.h>

#include "core/matrix/GPVector3.h"

namespace gamememorytest {

// Multiplying by this float turns m/s² into G, as the sources do.
constexpr float perG = 0.101936795f;

inline void expectVector(const core::matrix::GPVector3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace gamememorytest
