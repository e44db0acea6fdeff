#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sources/nfss/NFSSMotion.h"
#include "tests/sources/memorygames/MotionTestSupport.h"

using core::matrix::GPVector3;
using memorytest::near;
using memorytest::perG;
using Source::NFSS::NFSSCarBlocks;
using Source::NFSS::NFSSMotion;

namespace {

struct Vec {
    float x, y, z;
};

struct Car {
    float time = 0.0f;
    Vec position{0, 0, 0};
    Vec velocity{0, 0, 0};
    Vec acceleration{0, 0, 0};
    Vec angularVelocity{0, 0, 0};
    float quaternion[4] = {1, 0, 0, 0};
};

void put(float* target, const Vec& v) {
    target[0] = v.x;
    target[1] = v.y;
    target[2] = v.z;
}

NFSSCarBlocks blocksOf(const Car& car) {
    NFSSCarBlocks b{};
    b.timeStamp = car.time;
    put(b.position, car.position);
    put(b.velocity, car.velocity);
    put(b.acceleration, car.acceleration);
    put(b.angularVelocity, car.angularVelocity);
    for (int i = 0; i < 4; ++i) {
        b.orientation[i] = car.quaternion[i];
    }
    return b;
}

// Driving along x at 20 m/s, 0.2 m and 0.01 s a tick.
Car moving(int i) {
    Car car;
    car.time = 1.0f + 0.01f * i;
    car.position = {0.2f * i, 0, 0};
    car.velocity = {20, 0, 0};
    return car;
}

Car at(Car car, Vec position) {
    car.position = position;
    return car;
}

Car stamped(Car car, float time) {
    car.time = time;
    return car;
}

}  // namespace

TEST(NFSSMotionTest, SequencesGiveTheirValidityAndHolds) {
    Car nan = moving(1);
    nan.quaternion[2] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<memorytest::Sequence<Car>> sequences = {
        {"the first state only primes", {moving(0), moving(1), moving(2)}, {{false}, {true}, {true}}},
        {"a time stamp that did not advance is no new data, even when the car moved",
         {moving(0), stamped(moving(1), 1.0f), moving(2)},
         {{false}, {false}, {true}}},
        {"a time stamp that went back is no new data", {moving(0), stamped(moving(1), 0.5f)}, {{false}, {false}}},
        {"a moving car whose record did not change is no new data",
         {moving(0), moving(1), moving(1), moving(2)},
         {{false}, {true}, {false}, {true}}},
        {"a jump of more than 10 m holds for 3 s",
         {moving(0), at(moving(1), {10.2f, 0, 0})},
         {{false}, {true, true, 3}}},
        {"a state that is not finite is no new data", {moving(0), nan, moving(1)}, {{false}, {false}, {true}}},
    };
    memorytest::expectSequences(
        sequences, [] { return NFSSMotion(memorytest::carLever()); },
        [](auto& motion, const Car& input, Source::SourceOutput& output) { motion.update(blocksOf(input), output); });
}

TEST(NFSSMotionTest, AStateIsHeldFromTheFirstReadUntilReset) {
    NFSSMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    EXPECT_FALSE(motion.hasSample());
    motion.update(blocksOf(moving(0)), output);
    EXPECT_TRUE(motion.hasSample());
    motion.reset();
    EXPECT_FALSE(motion.hasSample());
}

TEST(NFSSMotionTest, VectorsInTheCarsFrame) {
    NFSSMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    Car first = moving(0);
    first.angularVelocity = {1, 2, 3};
    Car second = moving(1);
    second.acceleration = {1, 2, 3};
    second.angularVelocity = {2, 4, 7};
    // A quarter turn about the game's x axis: q = (cos 45°, sin 45°, 0, 0).
    const float h = std::sqrt(0.5f);
    second.quaternion[0] = h;
    second.quaternion[1] = h;
    second.quaternion[2] = 0;
    second.quaternion[3] = 0;
    motion.update(blocksOf(first), output);
    motion.update(blocksOf(second), output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.trajectory, GPVector3(1, 3, -2) * perG));
    // u + (0, 0, 1) = (2(q0 q3 + q1 q2), 2(q2 q3 - q0 q1), 2(q1² + q3²)).
    EXPECT_TRUE(near(output.attitude, GPVector3(0, -1, 1)));
    // B = (w.x, w.z, -w.y); (B0 - B1) / dt with dt = 0.2 / 20.
    const GPVector3 delta = GPVector3(1 - 2, 3 - 7, -2 + 4) / 0.01f;
    EXPECT_TRUE(near(output.handling, delta.cross(memorytest::carLever()) * perG, 1e-3f));
    EXPECT_EQ(output.fx.lengthSquared(), 0.0f);
}

TEST(NFSSMotionTest, IdentityOrientationIsLevelAndSlowCarsHaveNoHandling) {
    NFSSMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    Car first = moving(0);
    first.velocity = {1, 0, 0};
    Car second = moving(1);
    second.angularVelocity = {5, 5, 5};
    motion.update(blocksOf(first), output);
    motion.update(blocksOf(second), output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.attitude, GPVector3()));
    EXPECT_TRUE(near(output.handling, GPVector3()));
}
