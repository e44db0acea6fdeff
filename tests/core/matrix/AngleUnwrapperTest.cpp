#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/matrix/AngleUnwrapper.h"

using core::matrix::AngleUnwrapper;
using core::matrix::GPVector3;

TEST(AngleUnwrapper, WrappedStepBecomesTheShortWayRound) {
    AngleUnwrapper u;
    u.update(GPVector3(3.1f, -3.1f, 0.5f));
    const GPVector3& a = u.update(GPVector3(-3.1f, 3.1f, 0.6f));
    // 2*pi - 6.2 = 0.0832 (the stored turn 6.2831864 less the step 6.2).
    EXPECT_NEAR(a.x, 3.1f + 0.0831864f, 1e-5f);
    EXPECT_NEAR(a.y, -3.1f - 0.0831864f, 1e-5f);
    EXPECT_NEAR(a.z, 0.6f, 1e-6f);
}

TEST(AngleUnwrapper, ContinuousOverManyTurns) {
    AngleUnwrapper u;
    const float step = 0.5f;
    float truth = 0.0f;
    for (int i = 0; i < 200; ++i) {
        truth += step;
        const float wrapped = std::remainder(truth, 6.2831853f);
        u.update(GPVector3(wrapped, -wrapped, 0.0f));
    }
    EXPECT_NEAR(u.getAngles().x, truth, 1e-3f);
    EXPECT_NEAR(u.getAngles().y, -truth, 1e-3f);
}

// A garbage angle must neither hang the caller nor spoil the accumulated angle.
TEST(AngleUnwrapper, NonFiniteAndHugeStepsEndAndStayBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle;
        bool finiteStep;
    } cases[] = {{inf, false}, {-inf, false}, {nan, false}, {1e30f, true}, {-3e9f, true}, {1e5f, true}};
    for (const Case& c : cases) {
        AngleUnwrapper u;
        u.update(GPVector3(0.0f, 0.0f, 0.0f));
        const GPVector3& a = u.update(GPVector3(c.angle, 0.0f, 0.0f));
        ASSERT_TRUE(std::isfinite(a.x)) << c.angle;
        if (c.finiteStep) {
            EXPECT_LE(std::fabs(a.x), 3.1415925f) << c.angle;
            // The reduced step is the angle modulo the stored turn.
            EXPECT_NEAR(a.x, std::remainder(static_cast<double>(c.angle), 6.2831864f), 1e-3) << c.angle;
        } else {
            EXPECT_EQ(a.x, 0.0f) << c.angle;
        }
        // Good angles afterwards are followed again (a step from garbage counts as none).
        u.update(GPVector3(0.25f, 0.0f, 0.0f));
        const float afterGarbage = u.getAngles().x;
        u.update(GPVector3(0.5f, 0.0f, 0.0f));
        EXPECT_NEAR(u.getAngles().x - afterGarbage, 0.25f, 1e-6f) << c.angle;
    }
}
