#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sources/forza/ForzaDatagramDecoder.h"
#include "tests/support/FakeClock.h"
#include "tests/sources/forza/ForzaDatagrams.h"

using forzatest::Sled;
using forzatest::sled;
using Source::Forza::ForzaDatagramDecoder;

namespace {

constexpr float perG = 0.101936795f;
const core::matrix::GPVector3 carLever(0.0f, 0.9f, 0.45f);

struct Decoding {
    testsupport::FakeClock clock;  // the differentiator runs on the game's stamps, but reads the counter when built
    ForzaDatagramDecoder decoder{carLever};
    Source::SourceOutput output;

    bool accept(const testsupport::Datagram& d) { return decoder.accept(d.data(), d.size()); }
    const Source::SourceOutput& tick(const std::vector<Sled>& datagrams) {
        for (const Sled& s : datagrams)
            accept(sled(s));
        decoder.computeOutput(output);
        return output;
    }
    const Source::SourceOutput& tick(const Sled& s) { return tick(std::vector<Sled>{s}); }
};

Sled at(std::uint32_t ms) {
    Sled s;
    s.timestampMs = ms;
    return s;
}

}  // namespace

TEST(ForzaDatagramDecoderTest, DatagramsOfAtLeast232BytesAreTaken) {
    Decoding run;
    EXPECT_TRUE(run.accept(sled(at(1))));
    EXPECT_TRUE(run.accept(sled(at(1), 311)));  // "Dash"
    EXPECT_TRUE(run.accept(sled(at(1), 324)));  // the Horizon games' packet
    EXPECT_FALSE(run.accept(sled(at(1), 231)));
    EXPECT_FALSE(run.accept(sled(at(1), 68)));
}

TEST(ForzaDatagramDecoderTest, TheFirstDatagramPrimesAndARepeatedStampIsNotTaken) {
    Decoding run;
    EXPECT_FALSE(run.tick(at(1000)).valid);
    EXPECT_TRUE(run.tick(at(1016)).valid);
    // The same stamp again: no new data, and the history stays where it was.
    Sled repeated = at(1016);
    repeated.acceleration = {0.0f, 0.0f, 50.0f};
    EXPECT_FALSE(run.tick(repeated).valid);
    EXPECT_FALSE(run.output.hold);
    EXPECT_FALSE(run.tick(std::vector<Sled>{}).valid);
    Sled next = at(1032);
    next.acceleration = {0.0f, 0.0f, 9.81f};
    ASSERT_TRUE(run.tick(next).valid);
    EXPECT_NEAR(run.output.trajectory.y, -1.0f, 1e-6f);

    run.decoder.reset();  // a connect
    EXPECT_FALSE(run.tick(at(2000)).valid);
    EXPECT_TRUE(run.tick(at(2016)).valid);
}

TEST(ForzaDatagramDecoderTest, TheNewestDatagramOfATickCounts) {
    Decoding run;
    run.tick(at(100));
    Sled older = at(116);
    older.acceleration = {9.81f, 0.0f, 0.0f};
    Sled newest = at(132);
    newest.acceleration = {0.0f, 9.81f, 0.0f};
    run.tick({older, newest});
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 0.0f, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.z, -1.0f, 1e-6f);
}

TEST(ForzaDatagramDecoderTest, TrajectoryIsTheGamesAccelerationInTheSeatsAxes) {
    Decoding run;
    Sled s = at(10);
    s.acceleration = {1.0f, 2.0f, 3.0f};  // right, up, forward
    run.tick(s);
    s.timestampMs = 26;
    ASSERT_TRUE(run.tick(s).valid);
    EXPECT_NEAR(run.output.trajectory.x, -1.0f * perG, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.y, -3.0f * perG, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.z, -2.0f * perG, 1e-6f);
}

TEST(ForzaDatagramDecoderTest, AGapInTheStampsHoldsFor1SecondAndARateJumpFor2) {
    struct Case {
        std::uint32_t step;  // ms to the second taken datagram
        float rateStep;      // rad/s change of the angular velocity
        float holdTime;
    };
    const Case cases[] = {{16, 0.0f, 0.0f}, {400, 0.0f, 0.0f}, {600, 0.0f, 1.0f}, {16, 20.0f, 2.0f}};
    for (const Case& c : cases) {
        Decoding run;
        // Settle the differentiator's ring on fresh samples first.
        std::uint32_t t = 1000;
        for (int i = 0; i < 15; ++i, t += 16)
            run.tick(at(t));
        ASSERT_TRUE(run.output.valid);
        ASSERT_FALSE(run.output.hold);
        Sled next = at(t - 16 + c.step);
        next.angularVelocity = {0.0f, c.rateStep, 0.0f};
        ASSERT_TRUE(run.tick(next).valid);
        EXPECT_EQ(run.output.hold, c.holdTime > 0.0f) << c.step << " ms, " << c.rateStep << " rad/s";
        EXPECT_EQ(run.output.holdTime, c.holdTime) << c.step << " ms, " << c.rateStep << " rad/s";
    }
}

TEST(ForzaDatagramDecoderTest, StampsPast2To24MillisecondsKeepTheirMillisecondSteps) {
    // The same rotation, its stamps counted from 0 and from 2^25 ms (9.3 hours of the game's
    // count), gives the same handling once the differentiator has taken ten fresh samples.
    const auto handlings = [](std::uint32_t start) {
        Decoding run;
        std::vector<core::matrix::GPVector3> out;
        for (std::uint32_t i = 0; i < 40; ++i) {
            Sled s = at(start + 16 * i + (i % 3));  // the game's frames are not evenly spaced
            s.angularVelocity = {0.0f, std::sin(0.1f * static_cast<float>(i)), 0.0f};
            run.tick(s);
            out.push_back(run.output.handling);
        }
        return out;
    };
    const auto fromZero = handlings(0);
    const auto late = handlings(1u << 25);
    for (std::size_t i = 12; i < fromZero.size(); ++i) {
        EXPECT_NEAR(late[i].x, fromZero[i].x, 1e-6f) << i;
        EXPECT_NEAR(late[i].y, fromZero[i].y, 1e-6f) << i;
        EXPECT_NEAR(late[i].z, fromZero[i].z, 1e-6f) << i;
    }
    EXPECT_GT(std::fabs(fromZero.back().x), 1e-3f);  // the rotation is felt at all
}

TEST(ForzaDatagramDecoderTest, BetweenRacesTheEffectsKeepTheirLastValue) {
    Decoding run;
    Sled racing = at(100);
    racing.velocity = {0.0f, 0.0f, 30.0f};
    run.tick(racing);
    for (std::uint32_t i = 1; i < 10; ++i) {
        racing.timestampMs = 100 + 16 * i;
        run.tick(racing);
    }
    ASSERT_TRUE(run.output.valid);
    const core::matrix::GPVector3 lastFx = run.output.fx;
    ASSERT_NE(lastFx.lengthSquared(), 0.0f);

    Sled menu = racing;
    menu.isRaceOn = 0;
    menu.acceleration = {0.0f, 0.0f, 9.81f};
    menu.pitch = 0.2f;
    for (std::uint32_t i = 10; i < 13; ++i) {
        menu.timestampMs = 100 + 16 * i;
        ASSERT_TRUE(run.tick(menu).valid);
        EXPECT_EQ(run.output.fx.x, lastFx.x);
        EXPECT_EQ(run.output.fx.y, lastFx.y);
        EXPECT_EQ(run.output.fx.z, lastFx.z);
    }
    EXPECT_NEAR(run.output.trajectory.y, -1.0f, 1e-6f);
    EXPECT_NEAR(run.output.attitude.y, std::sin(0.2f), 1e-5f);
}

TEST(ForzaDatagramDecoderTest, AttitudeIsTheTiltOfGravityFromPitchAndRoll) {
    struct Case {
        float yaw, pitch, roll;
        float x, y, z;
    };
    const float p = 0.3f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // heading alone tilts nothing
        {0.0f, p, 0.0f, 0.0f, std::sin(p), 1.0f - std::cos(p)},
    };
    for (const Case& c : cases) {
        Decoding run;
        Sled s = at(10);
        s.yaw = c.yaw;
        s.pitch = c.pitch;
        s.roll = c.roll;
        run.tick(s);
        s.timestampMs = 26;
        ASSERT_TRUE(run.tick(s).valid);
        EXPECT_NEAR(run.output.attitude.x, c.x, 1e-5f) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(run.output.attitude.y, c.y, 1e-5f) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(run.output.attitude.z, c.z, 1e-5f) << c.yaw << " " << c.pitch;
    }
    // A roll tilts sideways; its sign is the one that the end-to-end run turns into the lateral force.
    Decoding run;
    Sled s = at(10);
    s.roll = 0.3f;
    run.tick(s);
    s.timestampMs = 26;
    ASSERT_TRUE(run.tick(s).valid);
    EXPECT_NEAR(std::fabs(run.output.attitude.x), std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(run.output.attitude.z, 1.0f - std::cos(0.3f), 1e-5f);
}

TEST(ForzaDatagramDecoderTest, LateralGIsBlendedWithTheSlipAngleAbove10MetresPerSecond) {
    Decoding run;
    Sled s = at(10);
    s.velocity = {5.0f, 0.0f, 15.0f};  // right and forward: the seat's lateral and longitudinal
    s.acceleration = {-1.962f, 0.0f, 0.0f};
    run.tick(s);
    s.timestampMs = 26;
    ASSERT_TRUE(run.tick(s).valid);
    // The blend reads the game's velocity as it comes: x = 5 of |v| = 15.8 m/s.
    EXPECT_NEAR(run.output.trajectory.x, 0.442857f, 1e-5f);
}

TEST(ForzaDatagramDecoderTest, ADatagramWithANonFiniteFieldIsNoNewDataAndLeavesTheHistory) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf}) {
        for (int field = 0; field < 6; ++field) {
            Decoding run;
            std::uint32_t t = 1000;
            for (int i = 0; i < 15; ++i, t += 16)
                run.tick(at(t));
            Sled corrupt = at(t);
            switch (field) {
                case 0:
                    corrupt.acceleration.x = bad;
                    break;
                case 1:
                    corrupt.velocity.z = bad;
                    break;
                case 2:
                    corrupt.angularVelocity.y = bad;
                    break;
                case 3:
                    corrupt.roll = bad;
                    break;
                case 4:
                    corrupt.currentEngineRpm = bad;
                    break;
                case 5:
                    corrupt.engineMaxRpm = bad;
                    break;
            }
            EXPECT_FALSE(run.tick(corrupt).valid) << "field " << field;
            // The same stamp, now whole, is new: the corrupt one was not taken.
            ASSERT_TRUE(run.tick(at(t)).valid) << "field " << field;
            EXPECT_FALSE(run.output.hold) << "field " << field;  // the differentiator never saw it
        }
    }
}
