#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sources/rbr/RBRMotion.h"
#include "tests/sources/memorygames/MotionTestSupport.h"

using core::matrix::GPVector3;
using memorytest::near;
using memorytest::perG;
using Source::RBR::RBRCarBlocks;
using Source::RBR::RBRMotion;

namespace {

struct Vec {
    float x, y, z;
};

// One car state; the orientation is given by its three rows.
struct Car {
    Vec position{0, 0, 0};
    Vec velocity{0, 0, 0};
    Vec acceleration{0, 0, 0};
    Vec angularVelocity{0, 0, 0};
    Vec rows[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

void put(float* target, const Vec& v) {
    target[0] = v.x;
    target[1] = v.y;
    target[2] = v.z;
}

RBRCarBlocks blocksOf(const Car& car) {
    RBRCarBlocks b{};
    put(b.position, car.position);
    put(b.velocity, car.velocity);
    put(b.acceleration, car.acceleration);
    put(b.angularVelocity, car.angularVelocity);
    for (int r = 0; r < 3; ++r) {
        put(b.orientation + 3 * r, car.rows[r]);
    }
    // Bytes the source does not use may hold anything.
    b.orientation[15] = std::numeric_limits<float>::quiet_NaN();
    return b;
}

// Driving along y at 20 m/s, 0.2 m a tick.
Car moving(int i) {
    Car car;
    car.position = {0, 0.2f * i, 0};
    car.velocity = {0, 20, 0};
    return car;
}

Car with(Car car, Vec position) {
    car.position = position;
    return car;
}

Car notFinite(Car car) {
    car.angularVelocity.y = std::numeric_limits<float>::infinity();
    return car;
}

}  // namespace

TEST(RBRMotionTest, SequencesGiveTheirValidityAndHolds) {
    const Car still;
    const std::vector<memorytest::Sequence<Car>> sequences = {
        {"the first state only primes", {moving(0), moving(1), moving(2)}, {{false}, {true}, {true}}},
        {"a car standing still is valid on every tick", {still, still, still}, {{false}, {true}, {true}}},
        {"a moving car whose record did not change is no new data",
         {moving(0), moving(1), moving(1), moving(2)},
         {{false}, {true}, {false}, {true}}},
        {"a jump of more than 10 m holds for 3 s",
         {moving(0), with(moving(1), {0, 10.5f, 0}), with(moving(1), {0, 20.5f, 0})},
         {{false}, {true, true, 3.0f}, {true}}},
        {"a jump of exactly 10 m does not hold", {moving(0), with(moving(1), {0, 10, 0})}, {{false}, {true}}},
        {"a state that is not finite is no new data and keeps the history",
         {moving(0), notFinite(moving(1)), moving(1)},
         {{false}, {false}, {true}}},
    };
    memorytest::expectSequences(
        sequences, [] { return RBRMotion(memorytest::carLever()); },
        [](auto& motion, const Car& input, Source::SourceOutput& output) { motion.update(blocksOf(input), output); });
}

TEST(RBRMotionTest, VectorsFollowTheCarsOrientation) {
    RBRMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    const float c = std::cos(0.3f);
    const float s = std::sin(0.3f);
    Car first = moving(0);
    first.angularVelocity = {0, 0, 2};
    Car second = moving(1);
    second.acceleration = {1, 2, 3};
    second.angularVelocity = {0, 0, 3};
    // Rolled by 0.3 rad about x.
    second.rows[0] = {1, 0, 0};
    second.rows[1] = {0, c, s};
    second.rows[2] = {0, -s, c};
    motion.update(blocksOf(first), output);
    motion.update(blocksOf(second), output);
    ASSERT_TRUE(output.valid);
    // M a = (1, 2c + 3s, -2s + 3c); the vertical is turned.
    EXPECT_TRUE(near(output.trajectory, GPVector3(1, 2 * c + 3 * s, 2 * s - 3 * c) * perG));
    EXPECT_TRUE(near(output.attitude, GPVector3(0, s, 1 - c)));
    // dt = d / s = 0.2 / 20; M (w0 - w1) = (0, -s, -c); q = (0, s, -c) / dt.
    const GPVector3 q = GPVector3(0, s, -c) / 0.01f;
    EXPECT_TRUE(near(output.handling, q.cross(memorytest::carLever()) * perG, 1e-3f));
    EXPECT_EQ(output.fx.lengthSquared(), 0.0f);
}

TEST(RBRMotionTest, HandlingNeedsAPreviousSpeedAboveOneMetrePerSecond) {
    for (float speed : {1.0f, 1.01f}) {
        SCOPED_TRACE(speed);
        RBRMotion motion(memorytest::carLever());
        Source::SourceOutput output;
        Car first;
        first.velocity = {0, speed, 0};
        Car second = first;
        second.position = {0, 0.01f, 0};
        second.angularVelocity = {0, 0, 1};
        motion.update(blocksOf(first), output);
        motion.update(blocksOf(second), output);
        ASSERT_TRUE(output.valid);
        // Delta = (0, 0, -1), dt = 0.01 / speed: q = (0, 0, -speed / 0.01).
        const GPVector3 expected =
            speed > 1.0f ? GPVector3(0, 0, -speed / 0.01f).cross(memorytest::carLever()) * perG : GPVector3();
        EXPECT_TRUE(near(output.handling, expected, 1e-2f));
    }
}

TEST(RBRMotionTest, AnUnchangedRecordKeepsBothStates) {
    RBRMotion motion(memorytest::carLever());
    Source::SourceOutput output;
    Car a = moving(0);
    Car b = moving(1);
    b.angularVelocity = {0, 0, 1};
    Car c = moving(2);
    c.angularVelocity = {0, 0, 3};
    motion.update(blocksOf(a), output);
    motion.update(blocksOf(b), output);
    motion.update(blocksOf(b), output);
    EXPECT_FALSE(output.valid);
    motion.update(blocksOf(c), output);
    ASSERT_TRUE(output.valid);
    // Against b, not against a second copy of b: Delta = (0, 0, -2) over dt = 0.01.
    EXPECT_TRUE(near(output.handling, GPVector3(0, 0, -200).cross(memorytest::carLever()) * perG, 1e-2f));
}
