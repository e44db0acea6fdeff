#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "KartKraftFixtures.h"
#include "sources/kartkraft/KKDecoder.h"
#include "tests/sources/kartkraft/KKMessages.h"
#include "tests/support/FakeClock.h"

using core::matrix::GPVector3;
using Source::KK::KKDecoder;

namespace {

constexpr float perG = 0.101936795f;
const GPVector3 lever(0.0f, 0.8f, 0.6f);

Source::SourceOutput tick(testsupport::FakeClock& clock, KKDecoder& decoder,
                          const std::vector<std::vector<std::uint8_t>>& messages,
                          Source::SourceOutput output = Source::SourceOutput()) {
    clock.advanceSeconds(0.01);
    for (const auto& m : messages)
        decoder.accept(m.data(), m.size());
    decoder.computeOutput(output);
    return output;
}

Source::SourceOutput tick(testsupport::FakeClock& clock, KKDecoder& decoder, const float (&field)[13]) {
    return tick(clock, decoder, {kktest::handMessage(field, true).bytes});
}

void expectNear(const GPVector3& actual, const GPVector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(KKDecoderTest, EveryTickWithAMessageGivesAnOutputFromTheNewest) {
    testsupport::FakeClock clock;
    KKDecoder decoder(lever);
    EXPECT_FALSE(tick(clock, decoder, {kkfixtures::full}).valid);  // primes the history
    // The same message again still counts, and gives the same trajectory.
    const auto first = tick(clock, decoder, {kkfixtures::full});
    const auto second = tick(clock, decoder, {kkfixtures::without_field_4, kkfixtures::full});
    ASSERT_TRUE(first.valid);
    ASSERT_TRUE(second.valid);
    // The second acceleration component becomes x, the first y.
    expectNear(first.trajectory, GPVector3(2.5f * perG, -1.5f * perG, -9.0f * perG), 1e-6f);
    EXPECT_EQ(second.trajectory.x, first.trajectory.x);
    EXPECT_EQ(first.fx.lengthSquared(), 0.0f);
    // Nothing arrived.
    EXPECT_FALSE(tick(clock, decoder, {}, second).valid);
}

TEST(KKDecoderTest, AnAbsentFieldReadsAsZero) {
    testsupport::FakeClock clock;
    KKDecoder decoder(lever);
    tick(clock, decoder, {kkfixtures::without_field_4});
    const auto out = tick(clock, decoder, {kkfixtures::without_field_4});
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.trajectory.x, 0.0f);
    EXPECT_NEAR(out.trajectory.y, -3.0f * perG, 1e-6f);
}

TEST(KKDecoderTest, AttitudeIsTheTiltFromPitchAndRoll) {
    struct Case {
        float pitch, roll, yaw;  // degrees
        GPVector3 attitude;
    } cases[] = {
        {0, 0, 0, GPVector3(0, 0, 0)},
        {0, 90, 0, GPVector3(1, 0, 1)},
        {0, 0, 120, GPVector3(0, 0, 0)},
        {30, 0, 0, GPVector3(0, -0.5f, 1 - std::sqrt(3.0f) / 2)},
    };
    for (const Case& c : cases) {
        testsupport::FakeClock clock;
        KKDecoder decoder(lever);
        float field[13] = {};
        field[0] = c.pitch;
        field[1] = c.roll;
        field[2] = c.yaw;
        tick(clock, decoder, field);
        const auto out = tick(clock, decoder, field);
        ASSERT_TRUE(out.valid);
        expectNear(out.attitude, c.attitude, 1e-6f);
    }
    testsupport::FakeClock clock;
    KKDecoder decoder(lever);
    tick(clock, decoder, {kkfixtures::roll_90});
    expectNear(tick(clock, decoder, {kkfixtures::roll_90}).attitude, GPVector3(1, 0, 1), 1e-6f);
}

TEST(KKDecoderTest, AVelocityStepOfMoreThanOneMetrePerSecondHolds) {
    for (float step : {0.9f, 1.2f}) {
        testsupport::FakeClock clock;
        KKDecoder decoder(lever);
        float field[13] = {};
        field[7] = 10.0f;
        for (int i = 0; i < 20; ++i)
            tick(clock, decoder, field);
        field[8] = step;
        const auto out = tick(clock, decoder, field);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, step > 1.0f) << step;
        EXPECT_EQ(out.holdTime, step > 1.0f ? 1.0f : 0.0f);
    }
}

TEST(KKDecoderTest, HandlingFollowsTheWallClock) {
    // Yaw accelerating at 2 rad/s² against the counter's time: the filter sees the counter,
    // not the message, so ticks of 10 ms give handling = (a x r) / g.
    testsupport::FakeClock clock;
    KKDecoder decoder(lever);
    Source::SourceOutput out;
    for (int i = 0; i < 30; ++i) {
        const float t = 0.01f * static_cast<float>(i);
        float field[13] = {};
        field[2] = t * t / 0.017453292f;
        out = tick(clock, decoder, field);
    }
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectNear(out.handling, GPVector3(-0.8f * 2.0f * perG, 0.0f, 0.0f), 2e-3f);

    // A tick 0.2 s after the last one: the filter reports a gap.
    clock.advanceSeconds(0.2);
    float field[13] = {};
    field[2] = 0.09f / 0.017453292f;
    const auto gap = tick(clock, decoder, field);
    EXPECT_TRUE(gap.hold);
    EXPECT_EQ(gap.holdTime, 1.0f);
}

TEST(KKDecoderTest, ExtremeAnglesReturnAtOnceAndStayFinite) {
    testsupport::FakeClock clock;
    KKDecoder decoder(lever);
    float field[13] = {};
    field[1] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(tick(clock, decoder, field).valid);
    for (int i = 0; i < 20; ++i) {
        field[1] = (i % 2) ? 1e30f : -1e30f;
        field[2] = 3e38f;
        const auto out = tick(clock, decoder, field);
        if (!out.valid)
            continue;
        EXPECT_TRUE(std::isfinite(out.attitude.lengthSquared()));
        EXPECT_TRUE(std::isfinite(out.handling.lengthSquared()));
    }
}
