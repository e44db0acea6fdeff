#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/exception/StringException.h"
#include "core/filter/AmplitudeLimiter.h"
#include "core/filter/FullAdjuster.h"
#include "core/filter/SensitivityAdjuster.h"
#include "core/filter/VectorAmplitudeLimiter.h"
#include "core/filter/VectorFullAdjuster.h"

using core::exception::StringException;
using core::filter::AmplitudeLimiter;
using core::filter::FullAdjuster;
using core::filter::SensitivityAdjuster;
using core::filter::VectorFullAdjuster;
using core::matrix::GPVector3;

namespace {

template <typename F>
std::string messageOf(F f) {
    try {
        f();
    } catch (const StringException& e) {
        return e.getMessage();
    }
    return "(nothing thrown)";
}

// G_s(u) of the curve in closed form.
double shape(double s, double u) {
    return (std::pow(1 + 4 * s * u, 1 / s) - 1) / (std::pow(1 + 4 * s, 1 / s) - 1);
}

}  // namespace

TEST(AmplitudeLimiter, BelowTheLimitPassesDelayedAndScaled) {
    AmplitudeLimiter l(100.0f, 0.01f, 0.2f, 1.0f);
    l.process(0.5f);
    EXPECT_EQ(l.output, 0.0f);
    for (int i = 0; i < 20; ++i) {
        l.process(0.5f);
        EXPECT_FLOAT_EQ(l.output, 0.475f);
    }
}

TEST(AmplitudeLimiter, FastAttackHoldsTheLimitAndSlowReleaseLetsGo) {
    AmplitudeLimiter l(100.0f, 0.01f, 0.2f, 2.0f);
    l.process(10.0f);
    for (int i = 0; i < 1000; ++i) {
        l.process(10.0f);
        // Attack within one sample: the output sits at the limit from the second sample on.
        ASSERT_NEAR(l.output, 2.0f, 1e-5f) << i;
    }
    // The carry's steady state: c = 0.95 * (c + 10 - 2), c = 152, envelope 152 / 2 = 76.
    // The output lags one sample, then the envelope falls by only 5 % a sample.
    l.process(0.0f);
    EXPECT_NEAR(l.output, 2.0f, 1e-4f);
    l.process(0.0f);
    const float first = l.output;
    // carry (152 - 2) * 0.95 = 142.5; envelope 0.95 * 76 + 0.05 * 142.5 / 2 = 75.7625.
    EXPECT_NEAR(first, 142.5f / 75.7625f, 1e-3f);
    float previous = first;
    for (int i = 0; i < 300; ++i) {
        l.process(0.0f);
        EXPECT_LE(l.output, previous + 1e-6f);
        previous = l.output;
    }
    EXPECT_LT(previous, 0.01f);
    l.reset();
    l.process(0.0f);
    EXPECT_EQ(l.output, 0.0f);
}

TEST(SensitivityAdjuster, UnitSlopesAreTheIdentityAndAboveOnePasses) {
    SensitivityAdjuster a;
    for (float x : {0.0f, 0.001f, 0.25f, 0.5f, 0.7777f, 0.999f, 1.0f}) {
        a.process(x);
        EXPECT_NEAR(a.output, x, 1e-6f) << x;
    }
    a.process(1.5f);
    EXPECT_EQ(a.output, 1.5f);
}

TEST(SensitivityAdjuster, SlopeCurveMatchesTheClosedForm) {
    for (float s : {2.0f, 0.5f, 4.0f}) {
        SensitivityAdjuster a;
        a.setSlopes(s, 1.0f);
        for (double t : {0.0, 0.1, 0.3, 0.5, 0.8, 1.0}) {
            // With b = 1 the first half is the identity: 1 - G_1(1 - t) = t.
            const double expected = 0.5 * (t * (t + 0.5) + shape(s, t) * (1.5 - t));
            a.process(static_cast<float>(t));
            EXPECT_NEAR(a.output, expected, 2e-4) << s << " at " << t;
        }
    }
    SensitivityAdjuster lifted;
    lifted.setBoost(2.0f);
    lifted.process(0.1f);
    EXPECT_GT(lifted.output, 0.1f);
}

TEST(SensitivityAdjuster, RejectsBadSlopesAndNegativeAmplitudes) {
    SensitivityAdjuster a;
    EXPECT_EQ(messageOf([&] { a.setSlopes(0.0f, 1.0f); }), "only slopes >0 allowed ");
    EXPECT_EQ(messageOf([&] { a.setSlopes(1.0f, -2.0f); }), "only slopes >0 allowed ");
    EXPECT_EQ(messageOf([&] { a.setBoost(0.0f); }), "only slopes >0 allowed ");
    EXPECT_EQ(messageOf([&] { a.process(-0.1f); }), "Amplitude outside [0-1]");
}

// A garbage amplitude must not index outside the curve.
TEST(SensitivityAdjuster, NonFiniteInputGivesZeroAndIndexStaysInside) {
    SensitivityAdjuster a;
    a.setSlopes(3.0f, 1.0f);
    for (float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        a.output = 123.0f;
        a.process(x);
        EXPECT_EQ(a.output, 0.0f) << x;
    }
    a.process(std::nextafter(1.0f, 0.0f));
    EXPECT_NEAR(a.output, a.getCurve()[511], 1e-4f);
}

TEST(FullAdjuster, MultipliesBySignLimitsAndBends) {
    FullAdjuster f(100.0f, 0.01f, 0.2f, 1.0f);
    f.setParameters(0.5f, 0.2f, 1.0f);
    f.process(0.4f);
    EXPECT_EQ(f.output, 0.0f);  // the limiter lags one sample
    f.process(0.4f);
    EXPECT_FLOAT_EQ(f.output, 0.2f * 0.95f);
    // The sign change itself gives 0: the limiter still holds a positive value.
    f.process(-0.4f);
    EXPECT_EQ(f.output, -0.0f);
    f.reset();
    f.process(-1.0f);
    f.process(-1.0f);
    EXPECT_FLOAT_EQ(f.output, -0.2f * 0.95f);
}

TEST(FullAdjuster, ChecksBoostFirstThenMultipliers) {
    FullAdjuster f(100.0f, 0.01f, 0.2f, 1.0f);
    EXPECT_EQ(messageOf([&] { f.setParameters(-1.0f, 1.0f, 0.0f); }), "only boost >=0 allowed");
    EXPECT_EQ(messageOf([&] { f.setParameters(-1.0f, 1.0f, 1.0f); }), "only multiplier >=0 allowed");
    EXPECT_EQ(messageOf([&] { f.setParameters(1.0f, -1.0f, 1.0f); }), "only multiplier >=0 allowed");
}

TEST(VectorFullAdjuster, KeepsDirectionBendsLengthAndZeroStaysZero) {
    VectorFullAdjuster v(100.0f, 0.01f, 0.2f, 1.0f);
    const float positive[3] = {1.0f, 2.0f, 1.0f};
    const float negative[3] = {0.5f, 1.0f, 1.0f};
    v.setParameters(0.5f, positive, negative, 2.0f);
    v.process(GPVector3());
    v.process(GPVector3());
    EXPECT_EQ(v.output.x, 0.0f);
    EXPECT_EQ(v.output.y, 0.0f);
    EXPECT_FALSE(std::isnan(v.output.z));

    v.process(GPVector3(-0.4f, 0.15f, 0.0f));
    v.process(GPVector3(-0.4f, 0.15f, 0.0f));
    // Scaled input (-0.1, 0.15, 0), through the limiter (x 0.95), then the curve on its length.
    const float mx = -0.1f * 0.95f;
    const float my = 0.15f * 0.95f;
    const double length = std::sqrt(mx * mx + my * my);
    const double bent = 0.5 * (length * (length + 0.5) + shape(2.0, length) * (1.5 - length));
    EXPECT_NEAR(v.output.x, mx * bent / length, 1e-4);
    EXPECT_NEAR(v.output.y, my * bent / length, 1e-4);
    EXPECT_NEAR(v.output.x / v.output.y, mx / my, 1e-5f);
}

TEST(VectorFullAdjuster, ChecksBoostFirstThenMultipliersInAxisOrder) {
    VectorFullAdjuster v(100.0f, 0.01f, 0.2f, 1.0f);
    const float good[3] = {1.0f, 1.0f, 1.0f};
    const float bad[3] = {1.0f, -1.0f, 1.0f};
    EXPECT_EQ(messageOf([&] { v.setParameters(-1.0f, bad, good, 0.0f); }), "only boost >=0 allowed");
    EXPECT_EQ(messageOf([&] { v.setParameters(-1.0f, good, good, 1.0f); }), "only multiplier >=0 allowed");
    EXPECT_EQ(messageOf([&] { v.setParameters(1.0f, bad, good, 1.0f); }), "only multiplier >=0 allowed");
    EXPECT_EQ(messageOf([&] { v.setParameters(1.0f, good, bad, 1.0f); }), "only multiplier >=0 allowed");
}
