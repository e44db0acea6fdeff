#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/matrix/Finite.h"

using core::matrix::allFinite;
using core::matrix::finiteOrZero;
using core::matrix::fitsInFloat;
using core::matrix::GPVector3;
using core::matrix::isFinite;
using core::matrix::Matrix4;

namespace {

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notFinite[] = {notANumber, infinity, -infinity};

}  // namespace

TEST(Finite, FloatsVectorsAndMatricesRefuseNaNAndBothInfinities) {
    for (const float f : {0.0f, -0.0f, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min()}) {
        EXPECT_TRUE(isFinite(f)) << f;
        EXPECT_TRUE(isFinite(GPVector3(f, f, f))) << f;
    }
    Matrix4 identity;
    identity.setIdentity();
    EXPECT_TRUE(isFinite(identity));
    for (const float bad : notFinite) {
        EXPECT_FALSE(isFinite(bad)) << bad;
        for (int lane = 0; lane < 4; ++lane) {
            GPVector3 v(1.0f, 2.0f, 3.0f, 4.0f);
            v[lane] = bad;
            // w carries no meaning in a vector; in a matrix every lane counts.
            EXPECT_EQ(isFinite(v), lane == 3) << bad << " in lane " << lane;
            for (int row = 0; row < 4; ++row) {
                Matrix4 m = identity;
                m.set(row, lane, bad);
                EXPECT_FALSE(isFinite(m)) << bad << " at " << row << ", " << lane;
            }
        }
    }
}

TEST(Finite, AllFiniteLooksAtTheFirstCountValuesOnly) {
    const float values[] = {1.0f, -2.0f, 3.0f, notANumber};
    EXPECT_TRUE(allFinite(values, 3));
    EXPECT_FALSE(allFinite(values, 4));
    EXPECT_TRUE(allFinite(values + 3, 0));
    for (const float bad : notFinite) {
        const float first[] = {bad, 1.0f};
        EXPECT_FALSE(allFinite(first, 2)) << bad;
    }
}

TEST(Finite, FitsInFloatRefusesDoublesBeyondTheFloatRange) {
    const double largest = static_cast<double>(FLT_MAX);
    const double beyond = std::nextafter(largest, HUGE_VAL);
    const struct {
        double value;
        bool fits;
    } cases[] = {
        {0.0, true},       {largest, true},    {-largest, true}, {DBL_MIN, true},
        {beyond, false},   {-beyond, false},   {1e300, false},   {static_cast<double>(notANumber), false},
        {HUGE_VAL, false}, {-HUGE_VAL, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitsInFloat(c.value), c.fits) << c.value;
    }
}

TEST(Finite, FiniteOrZeroReplacesOnlyWhatIsNotFinite) {
    EXPECT_EQ(finiteOrZero(-3.5f), -3.5f);
    const GPVector3 kept = finiteOrZero(GPVector3(1.0f, 2.0f, 3.0f, notANumber));
    EXPECT_TRUE(kept.x == 1.0f && kept.y == 2.0f && kept.z == 3.0f);
    for (const float bad : notFinite) {
        EXPECT_EQ(finiteOrZero(bad), 0.0f) << bad;
        const GPVector3 v = finiteOrZero(GPVector3(1.0f, bad, 3.0f, 4.0f));
        EXPECT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f) << bad;
    }
}
