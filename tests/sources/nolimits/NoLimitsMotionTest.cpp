#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sources/nolimits/NoLimits1Blocks.h"
#include "sources/nolimits/NoLimitsMotion.h"
#include "sources/nolimits/NoLimitsRequestCounter.h"
#include "sources/nolimits/NoLimitsTelemetryMessage.h"
#include "tests/sources/memorygames/MotionTestSupport.h"
#include "tests/sources/nolimits/NoLimitsReply.h"

using core::matrix::GPVector3;
using memorytest::near;
using nolimitstest::reply;
using nolimitstest::Telemetry;
using Source::NoLimits::NoLimitsMotion;
using Source::NoLimits::NoLimitsRequestCounter;
using Source::NoLimits::NoLimitsSample;
using Source::NoLimits::NoLimitsTelemetryMessage;
using Source::NoLimits::NoLimitsVersion;

namespace {

NoLimitsSample decoded(const Telemetry& t) {
    NoLimitsSample sample;
    const std::vector<std::uint8_t> bytes = reply(t);
    EXPECT_TRUE(NoLimitsTelemetryMessage::decodeReply(bytes.data(), bytes.size(), sample));
    return sample;
}

// A ride along x at speed m/s, one sample per 0.01 s.
Telemetry riding(int i, float speed = 10.0f) {
    Telemetry t;
    t.speed = speed;
    t.position[0] = speed * 0.01f * i;
    return t;
}

Telemetry at(Telemetry t, float x) {
    t.position[0] = x;
    return t;
}

}  // namespace

TEST(NoLimitsTelemetryMessageTest, TheRequestAsksForOneTelemetryMessage) {
    const std::array<std::uint8_t, 10> expected = {'N', 0, 5, 0, 0, 0, 0, 0, 0, 'L'};
    EXPECT_EQ(NoLimitsTelemetryMessage::request(), expected);
}

TEST(NoLimitsTelemetryMessageTest, RepliesAreReadAtTheirOffsetsInBigEndian) {
    Telemetry t;
    t.speed = -12.5f;
    t.position[0] = 1.5f;
    t.position[1] = -2.0f;
    t.position[2] = 300.25f;
    t.gForce[0] = 0.25f;
    t.gForce[1] = 1.5f;
    t.gForce[2] = -0.75f;
    // A quarter turn about y: (x, y, z, w) = (0, sin 45°, 0, cos 45°).
    const float h = std::sqrt(0.5f);
    t.quaternion[1] = h;
    t.quaternion[3] = h;
    const NoLimitsSample sample = decoded(t);
    EXPECT_EQ(sample.speed, -12.5f);
    EXPECT_TRUE(near(sample.gForce, GPVector3(0.25f, 1.5f, -0.75f), 0.0f));
    EXPECT_TRUE(near(sample.pose.rows[0], GPVector3(0, 0, -1), 1e-6f));
    EXPECT_TRUE(near(sample.pose.rows[1], GPVector3(0, 1, 0), 1e-6f));
    EXPECT_TRUE(near(sample.pose.rows[2], GPVector3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(near(sample.pose.rows[3], GPVector3(1.5f, -2.0f, 300.25f), 0.0f));
    EXPECT_NEAR(sample.pose.rows[3].w, 1.0f, 1e-6f);
}

TEST(NoLimitsTelemetryMessageTest, OnlyAWholeFramedReplyIsASample) {
    const std::vector<std::uint8_t> good = reply(riding(1));
    std::vector<std::vector<std::uint8_t>> misses;
    std::vector<std::uint8_t> two = good;
    two.insert(two.end(), good.begin(), good.end());
    misses.push_back(two);                              // two replies in one receive
    misses.emplace_back(good.begin(), good.end() - 1);  // one byte short
    for (std::size_t byte :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8}, std::size_t{85}}) {
        std::vector<std::uint8_t> bad = good;
        bad[byte] ^= 0x01;
        misses.push_back(bad);
    }
    // The tail of one reply and the head of the next.
    std::vector<std::uint8_t> straddling(good.begin() + 40, good.end());
    straddling.insert(straddling.end(), good.begin(), good.begin() + 40);
    misses.push_back(straddling);
    for (std::size_t i = 0; i < misses.size(); ++i) {
        NoLimitsSample sample;
        sample.speed = 77.0f;
        EXPECT_FALSE(NoLimitsTelemetryMessage::decodeReply(misses[i].data(), misses[i].size(), sample)) << i;
        EXPECT_EQ(sample.speed, 77.0f) << i;
    }
    NoLimitsSample sample;
    EXPECT_TRUE(NoLimitsTelemetryMessage::decodeReply(good.data(), good.size(), sample));
    EXPECT_FALSE(NoLimitsTelemetryMessage::decodeReply(nullptr, 86, sample));
}

TEST(NoLimitsRequestCounterTest, ARequestFollowsEveryReplyAndEveryTenthMiss) {
    NoLimitsRequestCounter::reset();
    std::vector<int> requests;
    for (int call = 1; call <= 25; ++call) {
        if (NoLimitsRequestCounter::requestDue(false)) {
            requests.push_back(call);
        }
    }
    EXPECT_EQ(requests, (std::vector<int>{10, 20}));
    EXPECT_EQ(NoLimitsRequestCounter::misses(), 5u);
    EXPECT_TRUE(NoLimitsRequestCounter::requestDue(true));
    EXPECT_EQ(NoLimitsRequestCounter::misses(), 0u);
    NoLimitsRequestCounter::reset();
}

TEST(NoLimitsMotionTest, SequencesGiveTheirValidityAndHolds) {
    Telemetry stretched = riding(1);
    // Length 1.0002: the determinant, its eighth power, is off by about 0.0016.
    stretched.quaternion[3] = 1.0002f;
    Telemetry nan = riding(1);
    nan.gForce[2] = std::numeric_limits<float>::quiet_NaN();
    const Telemetry still = riding(0, 0.0f);
    const std::vector<memorytest::Sequence<Telemetry>> sequences = {
        {"the first sample only primes", {riding(0), riding(1), riding(2)}, {{false}, {true}, {true}}},
        {"a car standing still is valid on every tick", {still, still, still}, {{false}, {true}, {true}}},
        {"a moving car whose position has not changed is dropped",
         {riding(0), riding(1), riding(1), riding(2)},
         {{false}, {true}, {false}, {true}}},
        {"a move of more than a tenth of the speed is a reset",
         {riding(0), at(riding(1), 1.01f), at(riding(2), 1.1f)},
         {{false}, {false}, {true}}},
        {"a move of more than 3 m within that allowance holds for 3 s",
         {riding(0, 40.0f), at(riding(1, 40.0f), 3.5f)},
         {{false}, {true, true, 3.0f}}},
        {"a pose that is not a rotation is no new data", {riding(0), stretched, riding(1)}, {{false}, {false}, {true}}},
        {"a value that is not finite is no new data", {riding(0), nan, riding(1)}, {{false}, {false}, {true}}},
    };
    memorytest::expectSequences(
        sequences, [] { return NoLimitsMotion(); },
        [](auto& motion, const Telemetry& input, Source::SourceOutput& output) {
            motion.update(decoded(input), NoLimitsVersion::NoLimits2, output);
        });
}

TEST(NoLimitsMotionTest, ALevelRideFeelsNothingInEitherVersion) {
    // NoLimits 2: identity quaternion and G (0, 1, 0).
    NoLimitsMotion two;
    Source::SourceOutput output;
    two.update(decoded(riding(0)), NoLimitsVersion::NoLimits2, output);
    two.update(decoded(riding(1)), NoLimitsVersion::NoLimits2, output);
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.trajectory, GPVector3(), 1e-6f));
    EXPECT_TRUE(near(output.attitude, GPVector3(), 1e-6f));
    EXPECT_TRUE(near(output.handling, GPVector3(), 0.0f));

    // NoLimits 1: a level pose read from memory and G (1, 0, 0).
    NoLimitsMotion one;
    for (int i = 0; i < 2; ++i) {
        Source::NoLimits::NoLimits1Blocks blocks{};
        blocks.speed = 10.0f;
        blocks.gForce[0] = 1.0f;
        for (int r = 0; r < 4; ++r) {
            blocks.pose[5 * r] = 1.0f;
        }
        blocks.pose[12] = 0.1f * i;
        one.update(blocks.toSample(), NoLimitsVersion::NoLimits1, output);
    }
    ASSERT_TRUE(output.valid);
    EXPECT_TRUE(near(output.trajectory, GPVector3(), 1e-6f));
    EXPECT_TRUE(near(output.attitude, GPVector3(), 1e-6f));
}

TEST(NoLimitsMotionTest, TiltAndGForcesInTheRidersFrame) {
    NoLimitsMotion motion;
    Source::SourceOutput output;
    // Rolled about the ride's x axis: quaternion (sin a/2, 0, 0, cos a/2).
    const float a = 0.4f;
    Telemetry t = riding(0);
    t.quaternion[0] = std::sin(a / 2);
    t.quaternion[3] = std::cos(a / 2);
    t.gForce[0] = 0.5f;
    t.gForce[1] = 2.0f;
    t.gForce[2] = -0.25f;
    motion.update(decoded(t), NoLimitsVersion::NoLimits2, output);
    t.position[0] = 0.1f;
    motion.update(decoded(t), NoLimitsVersion::NoLimits2, output);
    ASSERT_TRUE(output.valid);
    const NoLimitsSample sample = decoded(t);
    const auto& p = sample.pose;
    // attitude = (-P[0][1], P[2][1], 1 - P[1][1]) for a pure rotation.
    const GPVector3 attitude(-p.get(0, 1), p.get(2, 1), 1 - p.get(1, 1));
    EXPECT_TRUE(near(output.attitude, attitude, 1e-5f));
    // trajectory = (gx, -gz, -gy) - g, g being the attitude without its added 1.
    const GPVector3 g(attitude.x, attitude.y, attitude.z - 1);
    EXPECT_TRUE(near(output.trajectory, GPVector3(0.5f, 0.25f, -2.0f) - g, 1e-5f));
}

TEST(NoLimitsMotionTest, RumbleFollowsTheFilteredSpeed) {
    NoLimitsMotion motion;
    Source::SourceOutput output;
    float biggest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        motion.update(decoded(riding(i, 20.0f)), NoLimitsVersion::NoLimits2, output);
        biggest = std::max(biggest, output.fx.lengthSquared());
    }
    EXPECT_GT(biggest, 0.0f);
    // Stopped: a move at speed 0 is beyond the allowance once; then the repeated position is
    // valid, the filtered speed falls to 0.1 and below, and the rumble ends.
    const Telemetry still = at(riding(0, 0.0f), 19.85f);
    for (int i = 0; i < 100; ++i) {
        motion.update(decoded(still), NoLimitsVersion::NoLimits2, output);
        ASSERT_EQ(output.valid, i > 0) << i;
        EXPECT_FALSE(output.hold);
    }
    EXPECT_EQ(output.fx.lengthSquared(), 0.0f);
}
