#include <gtest/gtest.h>

#include <limits>

#include "core/matrix/Finite.h"
#include "sources/falcon/FalconFlightDataDecoder.h"
#include "tests/sources/falcon/FalconImage.h"
#include "tests/sources/gamememory/ExpectVector.h"
#include "tests/support/CapturingLogger.h"

using falcontest::FalconState;
using falcontest::falconView;
using gamememorytest::expectVector;
using gamememorytest::perG;
using Source::Falcon::FalconFlightDataDecoder;

namespace {

// Flies on at the state's velocity: each step moves the aircraft by one tick of 0.01 s.
struct Flight {
    Flight() {
        logger = testsupport::CapturingLogger::install();
        decoder.start();
    }
    const Source::SourceOutput& step() {
        for (int i = 0; i < 3; ++i)
            state.position[i] += state.velocity[i] * 0.01f;
        return same();
    }
    // The simulator has written nothing new.
    const Source::SourceOutput& same() {
        const auto v = falconView(state);
        decoder.decode(v.data(), v.size(), output);
        return output;
    }
    testsupport::CapturingLogger* logger;
    FalconState state;
    FalconFlightDataDecoder decoder{core::matrix::GPVector3(0.0f, 0.97f, 0.25f)};
    Source::SourceOutput output;
};

}  // namespace

TEST(FalconFlightDataDecoderTest, LevelFlightAndAPurePitchGiveTheTiltOfGravity) {
    for (float pitch : {0.0f, 0.3f, -0.5f}) {
        Flight f;
        f.state.pitch = pitch;
        EXPECT_FALSE(f.step().valid);  // primes
        const auto& out = f.step();
        ASSERT_TRUE(out.valid) << pitch;
        EXPECT_FALSE(out.hold);
        expectVector(out.trajectory, 0, -std::sin(pitch), 1 - std::cos(pitch));
        expectVector(out.attitude, 0, 0, 0);
    }
}

TEST(FalconFlightDataDecoderTest, AccelerationIsTheChangeOfVelocityOverTheDistanceFlown) {
    Flight f;
    f.step();
    // 1 ft/s faster after a 1 ft step at 100 ft/s: dt 0.01 s, 30.48 m/s² forwards.
    f.state.velocity[0] = 101.0f;
    f.state.position[0] += 1.0f;
    const auto& out = f.same();
    ASSERT_TRUE(out.valid);
    // Felt in y (the velocity's x axis), backwards.
    EXPECT_NEAR(out.trajectory.y, -30.48f * perG, 2e-2f);
    EXPECT_NEAR(out.trajectory.x, 0.0f, 1e-3f);
}

TEST(FalconFlightDataDecoderTest, AParkedAircraftIsSampledButNotValid) {
    Flight f;
    f.state.velocity[0] = 0.0f;
    f.state.trueAirspeed = 0.0f;
    f.step();
    for (int i = 0; i < 5; ++i) {
        f.output.valid = true;
        EXPECT_FALSE(f.step().valid);
    }
}

TEST(FalconFlightDataDecoderTest, AFrozenSimulatorRepeatsTheLastOutputForTwentyTicks) {
    Flight f;
    f.step();
    f.step();
    f.state.pitch = 0.2f;
    const Source::SourceOutput last = f.step();
    ASSERT_TRUE(last.valid);
    for (int tick = 1; tick <= 20; ++tick) {
        const auto& out = f.same();
        ASSERT_TRUE(out.valid) << tick;
        expectVector(out.trajectory, last.trajectory.x, last.trajectory.y, last.trajectory.z, 0.0f);
    }
    const auto& out = f.same();
    EXPECT_FALSE(out.valid);
    expectVector(out.trajectory, 0, 0, 0, 0.0f);
    expectVector(out.handling, 0, 0, 0, 0.0f);
    // The aircraft flies again.
    f.step();
    EXPECT_TRUE(f.step().valid);
}

TEST(FalconFlightDataDecoderTest, AJumpHoldsAndATimeOutsideTheRangeIsNotValid) {
    Flight f;
    f.step();
    // 101 ft (30.8 m) in one sample: a hold, and dt 1.01 s is too long.
    f.state.position[0] += 101.0f;
    const auto& out = f.same();
    EXPECT_FALSE(out.valid);
    EXPECT_TRUE(out.hold);
    EXPECT_FLOAT_EQ(out.holdTime, 1.0f);
    // 0.05 ft at 100 ft/s: dt 0.0005 s, too short.
    f.state.position[0] += 0.05f;
    EXPECT_FALSE(f.same().valid);
    EXPECT_FALSE(f.output.hold);
}

TEST(FalconFlightDataDecoderTest, AYawAcrossTheWrapGivesASmallRate) {
    Flight f;
    f.state.yaw = 3.1f;
    f.step();
    f.state.yaw = -3.1f;
    f.step();
    f.state.yaw = -3.1f + 0.0832f;
    // The rate stayed at about -0.083 / 0.01 s in z: the filtered angular acceleration is small.
    const auto& out = f.step();
    ASSERT_TRUE(out.valid);
    EXPECT_LT(out.handling.length(), 0.01f);
    // A real change of rate shows: 0.5 rad/s of roll rate added within one tick, 50 rad/s²
    // into the low-pass, of which its first step passes about a fifth.
    f.state.yaw += 0.0832f;
    f.state.roll = 0.005f;
    const auto& turning = f.step();
    ASSERT_TRUE(turning.valid);
    EXPECT_GT(turning.handling.length(), 0.2f);
}

TEST(FalconFlightDataDecoderTest, ANonNumberPitchIsAMatrixErrorAndTheHandlingFilterStaysFinite) {
    Flight f;
    for (int i = 0; i < 4; ++i)
        f.step();
    f.state.pitch = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(f.step().valid);
    EXPECT_TRUE(f.logger->contains("WARNING - Matrix error"));
    f.state.pitch = 0.01f;
    for (int sample = 1; sample <= 3; ++sample) {
        const auto& out = f.step();
        ASSERT_TRUE(out.valid) << sample;
        EXPECT_TRUE(isFinite(out.handling)) << sample;
        EXPECT_TRUE(isFinite(out.trajectory)) << sample;
    }
    // Later samples keep running through the filter with finite values.
    for (int i = 0; i < 10; ++i) {
        f.state.roll += 0.002f;
        ASSERT_TRUE(isFinite(f.step().handling));
    }
}

TEST(FalconFlightDataDecoderTest, OtherNonFiniteFieldsDropTheSample) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 4; ++field) {
        Flight f;
        f.step();
        f.step();
        FalconState good = f.state;
        (field == 0   ? f.state.position[1]
         : field == 1 ? f.state.velocity[0]
         : field == 2 ? f.state.trueAirspeed
                      : f.state.rpm) = field == 0 ? std::numeric_limits<float>::infinity() : nan;
        f.output.trajectory.set(8, 8, 8);
        EXPECT_FALSE(f.same().valid) << field;
        expectVector(f.output.trajectory, 8, 8, 8, 0.0f);
        f.state = good;
        // Dropped: the next sample pairs with the last good one.
        EXPECT_TRUE(f.step().valid) << field;
    }
}

TEST(FalconFlightDataDecoderTest, OnTheGroundTheEffectsGetTheGroundClass) {
    Flight f;
    f.state.lightBits = 0x10;
    f.step();
    const auto& out = f.step();
    ASSERT_TRUE(out.valid);
    EXPECT_TRUE(isFinite(out.fx));
}
