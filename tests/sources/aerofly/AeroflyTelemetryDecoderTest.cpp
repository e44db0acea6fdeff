#include "sources/aerofly/AeroflyTelemetryDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/effects/FXAircraft.h"
#include "tests/engine/effects/ScriptedDraws.h"
#include "tests/sources/records/PublishedOffsets.h"
#include "tests/sources/records/RecordBytes.h"
#include "tests/support/CapturingLogger.h"

using Source::SourceOutput;
using Source::Aerofly::AeroflyTelemetryDecoder;
using namespace recordtest::aerofly;

namespace {

constexpr float toG = 0.101936795f;

using Bytes = recordtest::RecordBytes<AeroflyTelemetry>;

// Level flight at 60 m/s.
Bytes flying(std::int32_t counter, const std::string& name = "c172") {
    Bytes b;
    b.f(dtAt, 0.01f).vector(velocityAt, 60.0f, 0.0f, 0.0f).f(engineLevelAt, 0.5f).text(aircraftNameAt, name);
    b.i32(counterAt, counter);
    return b;
}

class Decoder : public testing::Test {
protected:
    Decoder() { decoder.reset(); }
    void tick(const Bytes& b) { decoder.produce(b.record(), out); }
    // A first record, then the given one with a new counter.
    void prime(Bytes second) {
        tick(flying(1));
        second.i32(counterAt, 2);
        tick(second);
    }
    ScriptedDraws draws{{0.5f}};  // every generator plays the same segments
    AeroflyTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.97f, 0.25f)};
    SourceOutput out;
};

}  // namespace

TEST_F(Decoder, FirstRecordPrimesAndTheSameOneSeenAgainIsUsed) {
    tick(flying(1));
    EXPECT_FALSE(out.valid);
    tick(flying(1));
    EXPECT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_EQ(out.holdTime, 0.0f);
    tick(flying(2));
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, NineteenRepeatsThenInvalidUntilANewRecord) {
    prime(flying(2));
    ASSERT_TRUE(out.valid);
    const SourceOutput computed = out;
    for (int call = 1; call <= 19; ++call) {
        out = SourceOutput{};
        tick(flying(2));
        ASSERT_TRUE(out.valid) << call;
        EXPECT_EQ(out.trajectory.x, computed.trajectory.x);
    }
    tick(flying(2));
    EXPECT_FALSE(out.valid);
    tick(flying(2));
    EXPECT_FALSE(out.valid);
    tick(flying(3));
    EXPECT_TRUE(out.valid);
    // The count starts again from a new record.
    for (int call = 1; call <= 19; ++call) {
        tick(flying(3));
        ASSERT_TRUE(out.valid) << call;
    }
}

TEST_F(Decoder, RecordsThatAreNotDataAreInvalidAndLeaveTheOutputAlone) {
    prime(flying(2));
    out.trajectory.x = 42.0f;
    Bytes zeroCounter = flying(0);
    Bytes zeroDt = flying(3);
    zeroDt.f(dtAt, 0.0f);
    Bytes suspended = flying(4);
    suspended.f(suspendFlagAt, 1.0f);
    for (const Bytes& b : {zeroCounter, zeroDt, suspended}) {
        tick(b);
        EXPECT_FALSE(out.valid);
        EXPECT_EQ(out.trajectory.x, 42.0f);
    }
    tick(flying(5));
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, LevelFlightSettlesToNoForce) {
    tick(flying(1));
    for (int counter = 2; counter < 60; ++counter) {
        tick(flying(counter));
    }
    ASSERT_TRUE(out.valid);
    // Within what the derivative filter's single-precision fit resolves of 60 m/s.
    EXPECT_NEAR(out.trajectory.x, 0.0f, 1e-3f);
    EXPECT_NEAR(out.trajectory.y, 0.0f, 1e-3f);
    EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-3f);
    EXPECT_EQ(out.handling.x, 0.0f);
    EXPECT_EQ(out.handling.y, 0.0f);
    EXPECT_EQ(out.handling.z, 0.0f);
    EXPECT_EQ(out.attitude.x, 0.0f);
}

struct AttitudeCase {
    const char* what;
    float pitch, bank;  // radians
};

void PrintTo(const AttitudeCase& c, std::ostream* os) {
    *os << c.what;
}

class DecoderAttitude : public Decoder, public testing::WithParamInterface<AttitudeCase> {};

// At rest, the trajectory is the gravity term alone.
TEST_P(DecoderAttitude, GravityDirectionFollowsPitchAndBank) {
    const AttitudeCase& c = GetParam();
    Bytes still;
    still.f(dtAt, 0.01f).f(pitchAt, c.pitch).f(bankAt, c.bank);
    prime(still);
    ASSERT_TRUE(out.valid);
    const double p = c.pitch, b = c.bank;
    EXPECT_NEAR(out.trajectory.x, std::cos(p) * std::sin(b), 1e-5) << c.what;
    EXPECT_NEAR(out.trajectory.y, -std::sin(p), 1e-5) << c.what;
    EXPECT_NEAR(out.trajectory.z, 1.0 - std::cos(p) * std::cos(b), 1e-5) << c.what;
    EXPECT_EQ(out.attitude.x, 0.0f);
    EXPECT_EQ(out.attitude.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderAttitude,
                         testing::Values(AttitudeCase{"nose up", 1.5707964f, 0.0f},
                                         AttitudeCase{"left bank", 0.0f, -0.5f}, AttitudeCase{"right bank", 0.0f, 0.5f},
                                         AttitudeCase{"climbing turn", 0.2f, 0.7f}));

TEST_F(Decoder, ANonFiniteAttitudeIsAMatrixError) {
    auto* log = testsupport::CapturingLogger::install();
    Bytes broken = flying(2);
    broken.f(bankAt, std::nanf(""));
    prime(broken);
    EXPECT_FALSE(out.valid);
    EXPECT_TRUE(log->contains("WARNING - Matrix error"));
    EXPECT_TRUE(log->contains("Source::Aerofly::AeroflySourceDevice::getOutput"));
    // The record was taken: the next one computes.
    tick(flying(3));
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, ANonFiniteVelocityDoesNotSpoilTheLaterOutputs) {
    auto* log = testsupport::CapturingLogger::install();
    tick(flying(1));
    tick(flying(2));
    Bytes broken = flying(3);
    broken.vector(velocityAt, std::nanf(""), 0.0f, 0.0f);
    tick(broken);
    EXPECT_FALSE(out.valid);
    tick(broken);  // its repeat
    EXPECT_FALSE(out.valid);
    broken.i32(counterAt, 4);
    tick(broken);
    EXPECT_EQ(log->lines().size(), 1u);
    EXPECT_TRUE(log->contains("WARNING - Record values not finite, record ignored"));
    for (int counter = 5; counter < 10; ++counter) {
        tick(flying(counter));
        ASSERT_TRUE(out.valid);
        EXPECT_TRUE(std::isfinite(out.trajectory.lengthSquared())) << counter;
    }
}

TEST_F(Decoder, TurningAddsTheRotationOfTheVelocity) {
    Bytes turning = flying(2);
    turning.vector(angularVelocityAt, 0.0f, 0.0f, 0.2f);
    tick(turning.i32(counterAt, 1));
    for (int counter = 2; counter < 80; ++counter) {
        tick(turning.i32(counterAt, counter));
    }
    // omega x v = (0, 12, 0); the low-pass has settled on it.
    EXPECT_NEAR(out.trajectory.x, 12.0f * toG, 1e-3f);
    EXPECT_NEAR(out.trajectory.y, 0.0f, 1e-3f);
}

TEST(AeroflyTelemetryDecoder, MassComesFromTheAircraftName) {
    const auto mass = [](const std::string& text) {
        char name[32] = {};
        text.copy(name, 32);
        return AeroflyTelemetryDecoder::aircraftMass(name);
    };
    EXPECT_EQ(mass("b747"), 240000.0f);
    EXPECT_EQ(mass("swift"), 390.0f);
    EXPECT_EQ(mass("a320"), 58000.0f);
    EXPECT_EQ(mass("B747"), 5000.0f);
    EXPECT_EQ(mass(""), 5000.0f);
    EXPECT_EQ(mass("b7470"), 5000.0f);
    EXPECT_EQ(mass(std::string(32, 'x')), 5000.0f);  // no terminating zero
}

struct EffectsCase {
    const char* what;
    std::string name;
    float engineLevel, groundFlag;
    float mass, enginePercent;
    std::int32_t surfaceClass;
};

void PrintTo(const EffectsCase& c, std::ostream* os) {
    *os << c.what;
}

class DecoderEffects : public Decoder, public testing::WithParamInterface<EffectsCase> {};

TEST_P(DecoderEffects, FeedTheAircraftGenerator) {
    const EffectsCase& c = GetParam();
    Bytes b = flying(2, c.name);
    b.f(engineLevelAt, c.engineLevel).f(groundFlagAt, c.groundFlag).f(valueDifferenceAt, 3.0f);
    Source::FX::FXAircraft reference;
    prime(b);
    reference.update(c.mass, 60.0f, c.enginePercent, c.surfaceClass, 3.0f, 1.0f);
    EXPECT_EQ(out.fx.x, reference.getFX().x) << c.what;
    EXPECT_EQ(out.fx.y, reference.getFX().y) << c.what;
    EXPECT_EQ(out.fx.z, reference.getFX().z) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderEffects,
                         testing::Values(EffectsCase{"engine at half", "b747", 0.5f, 0.0f, 240000.0f, 50.0f, 0},
                                         EffectsCase{"engine off", "c172", 0.0f, 0.0f, 950.0f, 20.0f, 0},
                                         EffectsCase{"swift", "swift", 0.9f, 0.0f, 390.0f, 1.0f, 0},
                                         EffectsCase{"on the ground", "f18", 0.5f, 1.0f, 18000.0f, 50.0f, 2},
                                         EffectsCase{"ground flag not 1", "f18", 0.5f, 0.5f, 18000.0f, 50.0f, 0},
                                         EffectsCase{"unknown", "Cessna", 0.5f, 0.0f, 5000.0f, 50.0f, 0}));

TEST_F(Decoder, ANonFiniteDtIsIgnoredAndTimeGoesOn) {
    testsupport::CapturingLogger::install();
    tick(flying(1));
    tick(flying(2));
    Bytes broken = flying(3);
    broken.f(dtAt, INFINITY);
    tick(broken);
    EXPECT_FALSE(out.valid);
    // Its repeats are invalid too.
    tick(broken);
    EXPECT_FALSE(out.valid);
    // A speed change after it is still seen by the derivative filter.
    Bytes faster = flying(4);
    for (int counter = 4; counter < 40; ++counter) {
        faster.i32(counterAt, counter).vector(velocityAt, 60.0f + 0.1f * counter, 0.0f, 0.0f);
        tick(faster);
        ASSERT_TRUE(out.valid) << counter;
    }
    // 0.1 m/s each 0.01 s: 10 m/s^2 forward, on -y.
    EXPECT_NEAR(out.trajectory.y, -10.0f * toG, 0.02f);
}
