#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/FakeClock.h"
#include "core/filter/Derivative.h"

using core::filter::Derivative;
using core::matrix::GPVector3;

namespace {

struct Fixture {
    testsupport::FakeClock clock;
    Derivative<GPVector3> d;
    Fixture(bool jumpTest, float threshold) {
        d.firstSection.setLowPass(10.0f, 100.0f, 1.0f, GPVector3());
        d.secondSection.setLowPass(10.0f, 100.0f, 1.0f, GPVector3());
        d.setInitialValue(GPVector3());
        d.jumpThreshold = threshold;
        d.jumpTestDisabled = !jumpTest;
    }
};

}  // namespace

TEST(Derivative, RampGivesItsSlopeOverRealTime) {
    Fixture f(false, 0.0f);
    for (int i = 1; i <= 300; ++i) {
        f.clock.advanceSeconds(0.01);
        EXPECT_FALSE(f.d.filter(GPVector3(0.02f * i, -0.01f * i, 0.0f)));
    }
    EXPECT_NEAR(f.d.output.x, 2.0f, 1e-3f);
    EXPECT_NEAR(f.d.output.y, -1.0f, 1e-3f);
    f.d.reset();
    EXPECT_EQ(f.d.output.x, 0.0f);
}

TEST(Derivative, JumpHoldsTheOutputAndTheNextStepStartsFromTheNewInput) {
    Fixture f(true, 100.0f);  // |d|^2 above 100: a jump
    for (int i = 1; i <= 300; ++i) {
        f.clock.advanceSeconds(0.01);
        f.d.filter(GPVector3(0.05f * i, 0.0f, 0.0f));
    }
    const float before = f.d.output.x;
    EXPECT_NEAR(before, 5.0f, 1e-3f);
    f.clock.advanceSeconds(0.01);
    EXPECT_TRUE(f.d.filter(GPVector3(100.0f, 0.0f, 0.0f)));
    EXPECT_EQ(f.d.output.x, before);
    // Continuing the ramp from 100: the quotient is small again.
    f.clock.advanceSeconds(0.01);
    EXPECT_FALSE(f.d.filter(GPVector3(100.05f, 0.0f, 0.0f)));
}

TEST(Derivative, StepsWithinAMicrosecondDivideByAMicrosecond) {
    Fixture f(false, 0.0f);
    f.d.firstSection.setLowPass(49.0f, 100.0f, 1.0f, GPVector3());
    f.d.filter(GPVector3(1e-6f, 0.0f, 0.0f));  // no time has passed since construction
    EXPECT_TRUE(std::isfinite(f.d.output.x));
    EXPECT_GT(f.d.output.x, 0.0f);
}
