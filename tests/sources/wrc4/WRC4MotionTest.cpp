#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/matrix/Matrix4.h"
#include "sources/wrc4/WRC4Motion.h"
#include "tests/sources/memorygames/MotionTestSupport.h"

using core::matrix::GPVector3;
using core::matrix::Matrix4;
using memorytest::near;
using memorytest::perG;
using Source::WRC4::WRC4CarBlocks;
using Source::WRC4::WRC4Motion;

namespace {

WRC4CarBlocks blocksOf(float time, const Matrix4& r) {
    WRC4CarBlocks b{};
    b.timeStamp = time;
    for (int i = 0; i < 16; ++i) {
        b.matrix[i] = r.get(i / 4, i % 4);
    }
    return b;
}

// Level, accelerating at 2 m/s² along world x from 10 m/s; state i at 0.01 s steps.
WRC4CarBlocks accelerating(int i) {
    const float t = 0.01f * i;
    Matrix4 r;
    r.setIdentity();
    r.rows[3] = GPVector3(10 * t + t * t, 0, 0, 1);
    return blocksOf(1.0f + t, r);
}

WRC4CarBlocks stamped(WRC4CarBlocks b, float time) {
    b.timeStamp = time;
    return b;
}

WRC4CarBlocks moved(WRC4CarBlocks b, float dx) {
    b.matrix[12] += dx;
    return b;
}

}  // namespace

TEST(WRC4MotionTest, SequencesGiveTheirValidityAndHolds) {
    WRC4CarBlocks nan = accelerating(3);
    nan.matrix[5] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<memorytest::Sequence<WRC4CarBlocks>> sequences = {
        {"outputs begin with the third new time stamp",
         {accelerating(0), accelerating(1), accelerating(2), accelerating(3)},
         {{false}, {false}, {true}, {true}}},
        {"a repeated time stamp is no new data and changes nothing",
         {accelerating(0), accelerating(1), stamped(accelerating(2), 1.01f), accelerating(2)},
         {{false}, {false}, {false}, {true}}},
        {"a time stamp that goes back is no new data",
         {accelerating(0), accelerating(1), accelerating(2), stamped(accelerating(3), 0.5f)},
         {{false}, {false}, {true}, {false}}},
        {"a jump of more than 10 m holds for 8 s and restarts the warm-up",
         {accelerating(0), accelerating(1), moved(accelerating(2), 10.5f), moved(accelerating(3), 10.5f),
          moved(accelerating(4), 10.5f), moved(accelerating(5), 10.5f)},
         {{false}, {false}, {true, true, 8.0f}, {false}, {false}, {true}}},
        {"a record that is not finite is no new data",
         {accelerating(0), accelerating(1), accelerating(2), nan, accelerating(3)},
         {{false}, {false}, {true}, {false}, {true}}},
    };
    memorytest::expectSequences(
        sequences, [] { return WRC4Motion(memorytest::carLever()); },
        [](auto& motion, const WRC4CarBlocks& input, Source::SourceOutput& output) { motion.update(input, output); });
}

TEST(WRC4MotionTest, AccelerationComesFromThePositionsInTheCarsFrame) {
    WRC4Motion motion(memorytest::carLever());
    Source::SourceOutput output;
    output.fx = GPVector3(7, 8, 9);
    for (int i = 0; i < 100; ++i) {
        motion.update(accelerating(i), output);
    }
    ASSERT_TRUE(output.valid);
    // a = -(change of velocity) / dt in car axes; trajectory = k (-a.x, a.z, a.y).
    EXPECT_TRUE(near(output.trajectory, GPVector3(2 * perG, 0, 0), 2e-3f));
    EXPECT_TRUE(near(output.handling, GPVector3(), 1e-4f));
    EXPECT_TRUE(near(output.attitude, GPVector3(), 1e-6f));
    // The source writes no effects.
    EXPECT_TRUE(near(output.fx, GPVector3(7, 8, 9), 0.0f));
}

TEST(WRC4MotionTest, ASteadyTurnSettlesToZeroHandling) {
    // Yawing at 0.5 rad/s about the vertical while driving a circle of 40 m.
    const float rate = 0.5f;
    const float radius = 40.0f;
    WRC4Motion motion(memorytest::carLever());
    Source::SourceOutput output;
    for (int i = 0; i < 300; ++i) {
        const float t = 0.01f * i;
        Matrix4 r;
        r.setRotationY(rate * t);
        r.rows[3] = GPVector3(radius * std::sin(rate * t), 0, radius * std::cos(rate * t), 1);
        motion.update(blocksOf(1.0f + t, r), output);
    }
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.handling, GPVector3(), 1e-3f));
    EXPECT_NEAR(output.trajectory.length(), rate * rate * radius * perG, 2e-3f);
    EXPECT_NEAR(output.trajectory.z, 0.0f, 1e-3f);  // nothing vertical
    EXPECT_TRUE(near(output.attitude, GPVector3(), 1e-5f));
}

TEST(WRC4MotionTest, TiltFollowsTheCarsAxes) {
    WRC4Motion motion(memorytest::carLever());
    Source::SourceOutput output;
    for (int i = 0; i < 3; ++i) {
        Matrix4 r;
        r.setRotationX(0.25f);
        r.rows[3] = GPVector3(0.1f * i, 0, 0, 1);
        motion.update(blocksOf(1.0f + 0.01f * i, r), output);
    }
    ASSERT_TRUE(output.valid);
    // (R0.y, -R2.y, 1 - R1.y) for a matrix without position terms in its fourth column.
    EXPECT_TRUE(near(output.attitude, GPVector3(0, std::sin(0.25f), 1 - std::cos(0.25f)), 1e-6f));
}
