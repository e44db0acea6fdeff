#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "sources/scania/ScaniaGravity.h"
#include "sources/scania/ScaniaTruckMotion.h"
#include "tests/sources/memorygames/MotionTestSupport.h"

using core::matrix::GPVector3;
using memorytest::near;
using memorytest::perG;
using Source::ScaniaTruck::ScaniaGravity;
using Source::ScaniaTruck::ScaniaTruckBlocks;
using Source::ScaniaTruck::ScaniaTruckMotion;

namespace {

struct Vec {
    float x, y, z;
};

struct Truck {
    Vec rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec position{0, 0, 0};
    Vec velocity{0, 0, 5};
    Vec acceleration{2, 12, 0};
    Vec angularVelocity{0, 1, 0};
    float rpm = 1000.0f;
};

void put(float* target, const Vec& v, float w) {
    target[0] = v.x;
    target[1] = v.y;
    target[2] = v.z;
    target[3] = w;
}

ScaniaTruckBlocks blocksOf(const Truck& t) {
    ScaniaTruckBlocks b{};
    for (int r = 0; r < 3; ++r) {
        put(b.matrix + 4 * r, t.rows[r], 0.0f);
    }
    put(b.matrix + 12, t.position, std::numeric_limits<float>::quiet_NaN());  // not used
    put(b.velocity, t.velocity, 0.0f);
    put(b.acceleration, t.acceleration, 0.0f);
    put(b.angularVelocity, t.angularVelocity, 0.0f);
    b.rpm = t.rpm;
    return b;
}

// Driving along z at speed m/s, one tick of 0.01 s per state.
Truck driving(int i, float speed = 5.0f) {
    Truck t;
    t.position = {0, 0, speed * 0.01f * i};
    t.velocity = {0, 0, speed};
    return t;
}

class ScaniaTruckMotionTest : public ::testing::Test {
protected:
    void SetUp() override { ScaniaGravity::reset(); }
    void TearDown() override { ScaniaGravity::reset(); }

    // Feeds count states; returns the last output.
    Source::SourceOutput drive(int count, const std::function<Truck(int)>& truck) {
        for (int i = 0; i < count; ++i) {
            motion.update(blocksOf(truck(i)), output);
        }
        return output;
    }

    ScaniaTruckMotion motion{memorytest::carLever()};
    Source::SourceOutput output;
};

}  // namespace

TEST_F(ScaniaTruckMotionTest, WhileGravityIsStillItsStartValueTheVerticalIsDroppedEntirely) {
    // |c x A| = 2: the estimate does not move.
    const Source::SourceOutput last = drive(200, [](int i) { return driving(i); });
    ASSERT_TRUE(last.valid);
    EXPECT_EQ(ScaniaGravity::value(), 9.81f);
    // y = (A.x, 0, A.z) / g settles, and trajectory = (-y.x, y.z, -y.y).
    EXPECT_TRUE(near(last.trajectory, GPVector3(-2.0f / 9.81f, 0, 0), 1e-4f));
}

TEST_F(ScaniaTruckMotionTest, SpeedScalesTheTrajectoryAboveFiveMetresPerSecond) {
    for (float speed : {3.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(speed);
        ScaniaTruckMotion fresh(memorytest::carLever());
        Source::SourceOutput out;
        for (int i = 0; i < 200; ++i) {
            fresh.update(blocksOf(driving(i, speed)), out);
        }
        ASSERT_TRUE(out.valid);
        const float factor = speed > 5.0f ? std::sqrt(5.0f / speed) : 1.0f;
        EXPECT_NEAR(out.trajectory.x, -2.0f / 9.81f * factor, 1e-4f);
    }
}

TEST_F(ScaniaTruckMotionTest, GravityIsLearntAlongTheTrucksVerticalAxisAndKeptForTheProgram) {
    Truck first = driving(0);
    first.acceleration = {0, 11, 0};
    Truck second = driving(1);
    second.acceleration = {0, 11, 0};
    motion.update(blocksOf(first), output);
    EXPECT_EQ(ScaniaGravity::value(), 9.81f);  // no previous speed yet
    motion.update(blocksOf(second), output);
    ASSERT_TRUE(output.valid);
    EXPECT_FLOAT_EQ(ScaniaGravity::value(), (10.0f * 9.81f + 11.0f) / 11.0f);
    // Once it has moved, gravity is taken off the vertical instead of dropping it.
    const float g = ScaniaGravity::value();
    ScaniaTruckMotion another(memorytest::carLever());
    Truck slow = driving(0, 1.0f);  // at 1 m/s the estimate stays
    another.update(blocksOf(slow), output);
    for (int i = 1; i < 200; ++i) {
        another.update(blocksOf(driving(i, 1.0f)), output);
    }
    EXPECT_EQ(ScaniaGravity::value(), g);
    EXPECT_NEAR(output.trajectory.z, -(12.0f - g) / g, 1e-4f);
}

TEST_F(ScaniaTruckMotionTest, AJumpHoldsForEightSecondsAndRestartsTheSampling) {
    drive(10, [](int i) { return driving(i); });
    Truck jump = driving(10);
    jump.position.z += 10.5f;
    motion.update(blocksOf(jump), output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(output.hold);
    EXPECT_EQ(output.holdTime, 8.0f);
    Truck next = jump;
    next.position.z += 0.05f;
    motion.update(blocksOf(next), output);
    EXPECT_FALSE(output.valid);  // only primes
    next.position.z += 0.05f;
    motion.update(blocksOf(next), output);
    ASSERT_TRUE(output.valid);
    EXPECT_FALSE(output.hold);
    // The trajectory filter started again from zero: one step of the low-pass.
    EXPECT_LT(std::fabs(output.trajectory.x), 0.1f);
}

TEST_F(ScaniaTruckMotionTest, APausedTruckRepeatsTheLastOutputWithRunningEffects) {
    drive(50, [](int i) { return driving(i); });
    ASSERT_TRUE(output.valid);
    const Source::SourceOutput last = output;
    const std::vector<std::function<void(Truck&)>> pauses = {
        [](Truck& t) {
            t.acceleration = {2, 1.9f, 0};
        },
        [](Truck& t) {
            t.acceleration = {0, 0, 0};
        },
        [](Truck& t) {
            t.velocity = {0, 0, 0};
        },
        [](Truck& t) {
            t.angularVelocity = {0, 0, 0};
        },
    };
    int step = 50;
    for (const auto& pause : pauses) {
        Truck t = driving(step++);
        pause(t);
        output.valid = false;
        motion.update(blocksOf(t), output);
        EXPECT_TRUE(output.valid);
        EXPECT_FALSE(output.hold);
        EXPECT_TRUE(near(output.trajectory, last.trajectory, 0.0f));
        EXPECT_TRUE(near(output.handling, last.handling, 0.0f));
        EXPECT_TRUE(near(output.attitude, last.attitude, 0.0f));
    }
    // The states were not shifted: the next state is measured against the last one taken.
    motion.update(blocksOf(driving(50)), output);
    EXPECT_TRUE(output.valid);
    EXPECT_TRUE(near(output.trajectory, last.trajectory, 1e-4f));
}

TEST_F(ScaniaTruckMotionTest, NothingBeforeTheFirstValidStateIsRepeated) {
    Truck paused = driving(0);
    paused.acceleration = {0, 0, 0};
    motion.update(blocksOf(paused), output);
    EXPECT_FALSE(output.valid);
    EXPECT_FALSE(motion.hasSample());
}

TEST_F(ScaniaTruckMotionTest, RotationAndTiltInTheTrucksFrame) {
    // Angular velocity growing by 0.1 rad/s a tick about y: alpha = (0, -10, 0) at dt 0.01.
    const Source::SourceOutput turning = drive(200, [](int i) {
        Truck t = driving(i);
        t.angularVelocity = {0, 1 + 0.1f * i, 0};
        return t;
    });
    ASSERT_TRUE(turning.valid);
    // H = (z.x, -z.z, z.y) = (0, 0, -10).
    EXPECT_TRUE(near(turning.handling, GPVector3(0, 0, -10).cross(memorytest::carLever()) * perG, 1e-3f));

    ScaniaTruckMotion rolled(memorytest::carLever());
    const float c = std::cos(0.2f);
    const float s = std::sin(0.2f);
    for (int i = 0; i < 3; ++i) {
        Truck t = driving(i);
        t.rows[0] = {c, s, 0};
        t.rows[1] = {-s, c, 0};
        t.acceleration = {0, 12, 0};
        rolled.update(blocksOf(t), output);
    }
    ASSERT_TRUE(output.valid);
    // u = R1: attitude = (-u.x, u.z, 1 - u.y).
    EXPECT_TRUE(near(output.attitude, GPVector3(s, 0, 1 - c)));
}

TEST_F(ScaniaTruckMotionTest, AStateThatIsNotFiniteIsNoNewData) {
    drive(100, [](int i) { return driving(i); });
    const Source::SourceOutput settled = output;
    Truck bad = driving(100);
    bad.rpm = std::numeric_limits<float>::infinity();
    output.valid = true;
    motion.update(blocksOf(bad), output);
    EXPECT_FALSE(output.valid);
    motion.update(blocksOf(driving(100)), output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.trajectory, settled.trajectory, 1e-5f));
}
