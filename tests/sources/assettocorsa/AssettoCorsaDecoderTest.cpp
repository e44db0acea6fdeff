#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "sources/assettocorsa/AssettoCorsaPageDecoder.h"
#include "tests/sources/assettocorsa/AssettoCorsaPages.h"
#include "tests/support/FakeClock.h"

using actest::Physics;
using Source::AssettoCorsa::AssettoCorsaPageDecoder;

namespace {

constexpr float perG = 0.101936795f;
const core::matrix::GPVector3 carLever(0.0f, 0.9f, 0.45f);
const float quarterTurn = 1.5707964f;
const float pi = 3.14159265f;

// The decoder reading the two pages once per 10 ms tick of a hand-driven clock.
struct Decoding {
    testsupport::FakeClock clock;  // before the decoder: its filters read the counter when built
    AssettoCorsaPageDecoder decoder{carLever};
    testsupport::Datagram graphics = actest::graphicsPage(actest::statusLive);
    Source::SourceOutput output;

    const Source::SourceOutput& tick(const Physics& p, std::size_t viewSize = 4096) {
        clock.advanceSeconds(0.01);
        const testsupport::Datagram physics = actest::physicsPage(p, viewSize);
        decoder.computeOutput(graphics.data(), graphics.size(), physics.data(), physics.size(), output);
        return output;
    }
};

Physics step(std::int32_t id) {
    Physics p;
    p.packetId = id;
    return p;
}

}  // namespace

TEST(AssettoCorsaPageDecoderTest, OnlyLiveDrivingGivesDataAndTheFirstStepPrimes) {
    for (std::int32_t status : {actest::statusOff, actest::statusReplay, actest::statusPause}) {
        Decoding run;
        run.graphics = actest::graphicsPage(status);
        for (std::int32_t id = 1; id < 5; ++id)
            EXPECT_FALSE(run.tick(step(id)).valid) << status;
    }
    Decoding run;
    EXPECT_FALSE(run.tick(step(1)).valid);
    const Source::SourceOutput& second = run.tick(step(2));
    ASSERT_TRUE(second.valid);
    EXPECT_FALSE(second.hold);
    EXPECT_EQ(second.holdTime, 0.0f);
    EXPECT_EQ(second.fx.lengthSquared(), 0.0f);
    // A paused game between two steps: no data, and its first step afterwards is new.
    run.graphics = actest::graphicsPage(actest::statusPause);
    EXPECT_FALSE(run.tick(step(3)).valid);
    run.graphics = actest::graphicsPage(actest::statusLive);
    EXPECT_TRUE(run.tick(step(3)).valid);
    // A graphics view too small to hold the status reads as no status.
    run.graphics = testsupport::Datagram(6);
    EXPECT_FALSE(run.tick(step(4)).valid);
}

TEST(AssettoCorsaPageDecoderTest, AnUnchangedPacketIdIsNoNewStepAndLeavesTheHistory) {
    // Three ticks in which the game has not stepped, read or skipped, give the same next output:
    // whatever the page holds then is not taken, and the differentiators are left alone.
    const auto nextAfterStaleTicks = [](bool readStaleTicks) {
        Decoding run;
        run.tick(step(10));
        Physics p = step(11);
        p.velocity = {1.0f, 0.0f, 0.0f};
        EXPECT_TRUE(run.tick(p).valid);
        Physics same = p;
        same.velocity = {50.0f, 0.0f, 0.0f};
        same.heading = 2.0f;
        for (int i = 0; i < 3; ++i) {
            if (readStaleTicks) {
                EXPECT_FALSE(run.tick(same).valid);
                EXPECT_FALSE(run.output.hold);
            } else {
                run.clock.advanceSeconds(0.01);
            }
        }
        Physics next = p;
        next.packetId = 12;
        next.velocity = {1.1f, 0.0f, 0.0f};
        next.roll = 0.1f;
        EXPECT_TRUE(run.tick(next).valid);
        return run.output;
    };
    const Source::SourceOutput read = nextAfterStaleTicks(true);
    const Source::SourceOutput skipped = nextAfterStaleTicks(false);
    EXPECT_EQ(read.trajectory.x, skipped.trajectory.x);
    EXPECT_EQ(read.handling.x, skipped.handling.x);
    EXPECT_EQ(read.handling.y, skipped.handling.y);
    EXPECT_EQ(read.attitude.x, skipped.attitude.x);
}

TEST(AssettoCorsaPageDecoderTest, TrajectoryIsTheDifferentiatedVelocityInTheCarsAxes) {
    Decoding run;
    // Accelerating at 4.905 m/s² along x, level: after five samples the quadratic fit is exact.
    for (std::int32_t id = 1; id < 10; ++id) {
        Physics p = step(id);
        p.velocity = {4.905f * 0.01f * static_cast<float>(id), 0.0f, 0.0f};
        run.tick(p);
    }
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 0.5f, 1e-3f);
    EXPECT_NEAR(run.output.trajectory.y, 0.0f, 1e-4f);
    EXPECT_NEAR(run.output.trajectory.z, 0.0f, 1e-4f);
}

TEST(AssettoCorsaPageDecoderTest, AttitudeIsTheTiltOfGravityFromPitchAndRoll) {
    struct Case {
        float heading, pitch, roll;
        float x, y, z;
    };
    const float r = 0.3f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // heading alone tilts nothing
        {0.0f, quarterTurn, 0.0f, 0.0f, -1.0f, 1.0f},
        {0.0f, 0.0f, r, std::sin(r), 0.0f, 1.0f - std::cos(r)},
    };
    for (const Case& c : cases) {
        Decoding run;
        Physics p = step(1);
        p.heading = c.heading;
        p.pitch = c.pitch;
        p.roll = c.roll;
        run.tick(p);
        p.packetId = 2;
        ASSERT_TRUE(run.tick(p).valid);
        EXPECT_NEAR(std::fabs(run.output.attitude.x), std::fabs(c.x), 1e-5f)
            << c.heading << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(run.output.attitude.y, c.y, 1e-5f) << c.heading << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(run.output.attitude.z, c.z, 1e-5f) << c.heading << " " << c.pitch << " " << c.roll;
    }
}

TEST(AssettoCorsaPageDecoderTest, AHeadingThatWrapsFromPiToMinusPiGivesNoSpike) {
    // Turning steadily at 1 rad/s through the wrap: the handling stays what it was before it.
    Decoding run;
    float largestBefore = 0.0f;
    float largestAcross = 0.0f;
    for (std::int32_t id = 1; id < 60; ++id) {
        Physics p = step(id);
        float heading = 2.8f + 0.01f * static_cast<float>(id);
        if (heading > pi)
            heading -= 2.0f * pi;
        p.heading = heading;
        run.tick(p);
        const float felt = run.output.handling.length();
        if (id > 10 && id < 30)
            largestBefore = std::max(largestBefore, felt);
        else if (id >= 30)
            largestAcross = std::max(largestAcross, felt);
    }
    ASSERT_TRUE(run.output.valid);
    EXPECT_GT(largestBefore, 0.0f);
    EXPECT_LT(largestAcross, 1.5f * largestBefore);
}

TEST(AssettoCorsaPageDecoderTest, APageWithANonFiniteFieldIsNoNewDataAndLeavesTheHistory) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 4; ++field) {
        Decoding run;
        run.tick(step(1));
        Physics corrupt = step(2);
        switch (field) {
            case 0:
                corrupt.velocity.y = nan;
                break;
            case 1:
                corrupt.heading = nan;
                break;
            case 2:
                corrupt.pitch = std::numeric_limits<float>::infinity();
                break;
            case 3:
                corrupt.roll = nan;
                break;
        }
        EXPECT_FALSE(run.tick(corrupt).valid) << "field " << field;
        // The step with id 2, once whole, is new: the corrupt one was not taken.
        ASSERT_TRUE(run.tick(step(2)).valid) << "field " << field;
        EXPECT_TRUE(std::isfinite(run.output.trajectory.lengthSquared())) << "field " << field;
        EXPECT_TRUE(std::isfinite(run.output.handling.lengthSquared())) << "field " << field;
    }
}

TEST(AssettoCorsaPageDecoderTest, AViewShorterThanThePageReadsZeroPastItsEnd) {
    Decoding run;
    Physics p = step(1);
    p.velocity = {5.0f, 0.0f, 0.0f};
    p.roll = 0.5f;
    run.tick(p);
    p.packetId = 2;
    ASSERT_TRUE(run.tick(p, 100).valid);  // the angles lie past the end: level
    EXPECT_NEAR(run.output.attitude.lengthSquared(), 0.0f, 1e-12f);
}
