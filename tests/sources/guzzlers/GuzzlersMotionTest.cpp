#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/matrix/Matrix4.h"
#include "sources/guzzlers/GuzzlersMotion.h"
#include "tests/sources/memorygames/MotionTestSupport.h"

using core::matrix::GPVector3;
using core::matrix::Matrix4;
using memorytest::near;
using memorytest::perG;
using Source::Guzzlers::GuzzlersCarBlocks;
using Source::Guzzlers::GuzzlersMotion;

namespace {

GuzzlersCarBlocks blocksOf(const Matrix4& r) {
    GuzzlersCarBlocks b{};
    for (int i = 0; i < 16; ++i) {
        b.matrix[i] = r.get(i / 4, i % 4);
    }
    return b;
}

// Level, accelerating at 2 m/s² along world x from 10 m/s.
Matrix4 accelerating(double t) {
    Matrix4 r;
    r.setIdentity();
    const float s = static_cast<float>(t);
    r.rows[3] = GPVector3(10 * s + s * s, 0, 0, 1);
    return r;
}

Matrix4 rows(GPVector3 r0, GPVector3 r1, GPVector3 r2) {
    return Matrix4(r0, r1, r2, GPVector3(0, 0, 0, 1));
}

}  // namespace

TEST(GuzzlersMotionTest, TheFirstSamplePrimesAndTheFreshFiltersHoldForOneSecond) {
    GuzzlersMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    motion.update(blocksOf(accelerating(0)), 5.0, output);
    EXPECT_FALSE(output.valid);
    motion.update(blocksOf(accelerating(0.01)), 5.01, output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(output.hold);
    EXPECT_EQ(output.holdTime, 1.0f);
    for (int i = 2; i < 100; ++i) {
        motion.update(blocksOf(accelerating(0.01 * i)), 5.0 + 0.01 * i, output);
    }
    ASSERT_TRUE(output.valid);
    EXPECT_FALSE(output.hold);
    // ((-k acceleration), 1) K with K = G for a level car: the second and third axes swap.
    EXPECT_TRUE(near(output.trajectory, GPVector3(-2 * perG, 0, 0), 1e-3f));
    EXPECT_TRUE(near(output.handling, GPVector3(), 1e-4f));
    EXPECT_TRUE(near(output.attitude, GPVector3()));
}

TEST(GuzzlersMotionTest, APositionJumpHoldsForTwoSeconds) {
    GuzzlersMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    for (int i = 0; i < 60; ++i) {
        motion.update(blocksOf(accelerating(0.01 * i)), 1.0 + 0.01 * i, output);
    }
    ASSERT_FALSE(output.hold);
    Matrix4 jumped = accelerating(0.6);
    jumped.rows[3].y += 6.0f;
    motion.update(blocksOf(jumped), 1.6, output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(output.hold);
    EXPECT_EQ(output.holdTime, 2.0f);
}

TEST(GuzzlersMotionTest, SamplesThatAreNoNewDataAreInvalid) {
    GuzzlersMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    motion.update(blocksOf(accelerating(0)), 1.0, output);
    motion.update(blocksOf(accelerating(0.01)), 1.01, output);
    ASSERT_TRUE(output.valid);
    // The same time, the same position, a matrix that is not a rotation, values that are
    // not finite: none of them changes the history.
    motion.update(blocksOf(accelerating(0.02)), 1.01, output);
    EXPECT_FALSE(output.valid);
    motion.update(blocksOf(accelerating(0.01)), 1.02, output);
    EXPECT_FALSE(output.valid);
    Matrix4 scaled = accelerating(0.02);
    scaled.rows[0].x = 1.002f;
    motion.update(blocksOf(scaled), 1.02, output);
    EXPECT_FALSE(output.valid);
    Matrix4 nan = accelerating(0.02);
    nan.rows[3].z = std::numeric_limits<float>::quiet_NaN();
    motion.update(blocksOf(nan), 1.02, output);
    EXPECT_FALSE(output.valid);
    motion.update(blocksOf(accelerating(0.02)), 1.02, output);
    EXPECT_TRUE(output.valid);
}

TEST(GuzzlersMotionTest, AfterLongUptimesEveryTickTenMillisecondsApartIsValid) {
    // From 2^17 s on, float steps are 15.6 ms and more; times stay in double.
    const double start = 262144.0;  // 2^18 s, about 73 hours
    GuzzlersMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    motion.update(blocksOf(accelerating(0)), start, output);
    for (int i = 1; i < 200; ++i) {
        motion.update(blocksOf(accelerating(0.01 * i)), start + 0.01 * i, output);
        ASSERT_TRUE(output.valid) << "tick " << i;
    }
    EXPECT_TRUE(near(output.trajectory, GPVector3(-2 * perG, 0, 0), 1e-3f));
}

TEST(GuzzlersMotionTest, EulerAnglesInBothBranches) {
    Matrix4 m;
    m.setRotationX(0.3f);
    Matrix4 y;
    y.setRotationY(0.2f);
    Matrix4 z;
    z.setRotationZ(-0.4f);
    const Matrix4 r = m * y * z;
    const GPVector3 normal = GuzzlersMotion::eulerAngles(r);
    EXPECT_TRUE(near(normal, GPVector3(std::atan2(r.get(2, 1), r.get(1, 1)), std::asin(-r.get(0, 1)),
                                       std::atan2(r.get(0, 2), r.get(0, 0)))));
    // R[0][1] = -1: the gimbal branch.
    const float c = std::cos(0.7f);
    const float s = std::sin(0.7f);
    const Matrix4 gimbal = rows(GPVector3(0, -1, 0), GPVector3(c, 0, s), GPVector3(-s, 0, c));
    EXPECT_TRUE(near(GuzzlersMotion::eulerAngles(gimbal), GPVector3(-std::atan2(s, c), 0, 1.570795f)));
}

TEST(GuzzlersMotionTest, TiltAndRotationInTheCarsFrame) {
    GuzzlersMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    // Rolling ever faster about world z: the angle filter's acceleration drives handling.
    for (int i = 0; i < 100; ++i) {
        const double t = 0.01 * i;
        Matrix4 r;
        r.setRotationZ(static_cast<float>(0.5 * t * t));
        r.rows[3] = GPVector3(static_cast<float>(t), 0, 0, 1);
        motion.update(blocksOf(r), 2.0 + t, output);
    }
    ASSERT_TRUE(output.valid);
    Matrix4 last;
    last.setRotationZ(static_cast<float>(0.5 * 0.99 * 0.99));
    // For a pure rotation: (-R[0][1], -R[2][1], 1 - R[1][1]).
    EXPECT_TRUE(near(output.attitude, GPVector3(-last.get(0, 1), -last.get(2, 1), 1 - last.get(1, 1)), 1e-5f));
    // A turn about z is the second Euler angle, asin(-R[0][1]) = -angle: alpha = (0, -1, 0) rad/s².
    EXPECT_TRUE(near(output.handling, GPVector3(0, -1, 0).cross(memorytest::carLever()) * -perG, 2e-3f));
}
