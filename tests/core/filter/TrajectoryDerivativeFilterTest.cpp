#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/FakeClock.h"
#include "core/exception/StringException.h"
#include "core/filter/TrajectoryDerivativeFilter.h"

using core::filter::TrajectoryDerivativeFilter;
using core::matrix::GPVector3;
using Filter = TrajectoryDerivativeFilter<GPVector3>;

namespace {

// x = 1 + 2t + 1.5t^2 (a = 3), y = -4t (a = 0), z = -0.5t^2 (a = -1).
GPVector3 path(double t) {
    return GPVector3(static_cast<float>(1 + 2 * t + 1.5 * t * t), static_cast<float>(-4 * t),
                     static_cast<float>(-0.5 * t * t));
}

}  // namespace

TEST(TrajectoryDerivativeFilter, ConstantAccelerationIsExactOnceTheRingIsFull) {
    Filter f;
    const unsigned n = 6;
    f.init(n, GPVector3(), 0.2f, 10.0f);
    double t = 1.0;
    for (unsigned i = 0; i < n; ++i, t += 0.01) {
        f.applyFilter(t, path(t));
        EXPECT_EQ(f.getState(), 1) << i;  // the first sample looks like a gap from time 0
    }
    for (int i = 0; i < 20; ++i, t += 0.01) {
        f.applyFilter(t, path(t));
        ASSERT_EQ(f.getState(), 0);
        EXPECT_NEAR(f.getVelocity().x, 2 + 3 * t, 2e-2);
        EXPECT_NEAR(f.getVelocity().y, -4.0, 2e-2);
        EXPECT_NEAR(f.getVelocity().z, -t, 2e-2);
        EXPECT_NEAR(f.getAcceleration().x, 3.0, 0.5);
        EXPECT_NEAR(f.getAcceleration().y, 0.0, 0.5);
        EXPECT_NEAR(f.getAcceleration().z, -1.0, 0.5);
    }
}

TEST(TrajectoryDerivativeFilter, ExactAtCoarserSpacing) {
    // At 0.1 s steps the float sums are well conditioned: the fit is exact to a few ulps.
    Filter f;
    f.init(5, GPVector3(), 0.5f, 100.0f);
    double t = 0.0;
    for (int i = 0; i < 12; ++i, t += 0.1) {
        f.applyFilter(t, path(t));
    }
    t -= 0.1;
    EXPECT_NEAR(f.getVelocity().x, 2 + 3 * t, 1e-3);
    EXPECT_NEAR(f.getAcceleration().x, 3.0, 1e-2);
    EXPECT_NEAR(f.getAcceleration().z, -1.0, 1e-2);
}

TEST(TrajectoryDerivativeFilter, GapAndJumpHoldTheEstimatesForNCalls) {
    Filter f;
    const unsigned n = 4;
    f.init(n, GPVector3(), 0.2f, 2.0f);
    double t = 0.0;
    for (int i = 0; i < 10; ++i, t += 0.01) {
        f.applyFilter(t, path(t));
    }
    ASSERT_EQ(f.getState(), 0);
    const GPVector3 held = f.getVelocity();

    // A 0.3 s gap: state 1 on this call and the n - 1 after it, no estimate made.
    t += 0.29;
    for (unsigned i = 0; i < n; ++i, t += 0.01) {
        f.applyFilter(t, path(t));
        EXPECT_EQ(f.getState(), 1) << i;
        EXPECT_EQ(f.getVelocity().x, held.x);
    }
    f.applyFilter(t, path(t));
    EXPECT_EQ(f.getState(), 0);
    t += 0.01;

    // A jump of 5 (far beyond velocity * gap + 2), also while a countdown runs.
    f.applyFilter(t, path(t) + GPVector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.getState(), 2);
    t += 0.01;
    f.applyFilter(t, path(t) + GPVector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.getState(), 2);
    t += 0.01;
    f.applyFilter(t, path(t));  // back again: a second jump restarts the count
    EXPECT_EQ(f.getState(), 2);
    for (unsigned i = 1; i < n; ++i) {
        t += 0.01;
        f.applyFilter(t, path(t));
        EXPECT_EQ(f.getState(), 2) << i;
    }
    t += 0.01;
    f.applyFilter(t, path(t));
    EXPECT_EQ(f.getState(), 0);
}

TEST(TrajectoryDerivativeFilter, MinusOneReadsThePerformanceCounter) {
    testsupport::FakeClock clock;
    clock.advanceSeconds(100.0);
    Filter f;
    f.init(4, GPVector3(), 0.05f, 100.0f);
    for (int i = 0; i < 12; ++i) {
        clock.advanceSeconds(0.01);
        f.applyFilter(-1.0, GPVector3(0.02f * static_cast<float>(i), 0.0f, 0.0f));
    }
    EXPECT_EQ(f.getState(), 0);
    EXPECT_NEAR(f.getVelocity().x, 2.0f, 1e-2f);
}

TEST(TrajectoryDerivativeFilter, RejectsShortRingsAndIgnoresSamplesBeforeInit) {
    Filter f;
    f.applyFilter(1.0, GPVector3(1.0f, 2.0f, 3.0f));  // before init: nothing, no division by zero
    EXPECT_EQ(f.getState(), 0);
    EXPECT_EQ(f.getVelocity().x, 0.0f);
    for (unsigned n : {0u, 1u, 2u}) {
        EXPECT_THROW(f.init(n, GPVector3(), 0.1f, 1.0f), core::exception::StringException) << n;
    }
    EXPECT_NO_THROW(f.init(3, GPVector3(), 0.1f, 1.0f));
}

TEST(TrajectoryDerivativeFilter, NonFiniteSampleCountsAsAJumpAndDoesNotPoison) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (bool badTime : {false, true}) {
        Filter f;
        const unsigned n = 5;
        f.init(n, GPVector3(), 0.2f, 1.0f);
        double t = 0.0;
        for (int i = 0; i < 10; ++i, t += 0.01) {
            f.applyFilter(t, path(t));
        }
        if (badTime) {
            f.applyFilter(std::numeric_limits<double>::quiet_NaN(), path(t));
        } else {
            f.applyFilter(t, GPVector3(nan, 0.0f, 0.0f));
        }
        t += 0.01;
        EXPECT_EQ(f.getState(), 2);
        for (int i = 0; i < 20; ++i, t += 0.01) {
            f.applyFilter(t, path(t));
            ASSERT_TRUE(std::isfinite(f.getVelocity().x)) << i;
            ASSERT_TRUE(std::isfinite(f.getAcceleration().x)) << i;
        }
        EXPECT_EQ(f.getState(), 0);
        EXPECT_NEAR(f.getVelocity().x, 2 + 3 * (t - 0.01), 2e-2);
    }
}
