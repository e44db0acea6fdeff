#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/FXTruck.h"
#include "tests/engine/effects/ScriptedDraws.h"
#include "tests/sources/records/PublishedOffsets.h"
#include "tests/sources/records/RecordBytes.h"
#include "tests/support/CapturingLogger.h"

using Source::SourceOutput;
using Source::EuroTruck::EuroTruckTelemetryDecoder;
using namespace recordtest::eurotruck;

namespace {

constexpr float twoPi = 6.283185f;
constexpr float toG = 0.101936795f;

using Bytes = recordtest::RecordBytes<EuroTruckTelemetry>;

// Driving straight ahead (the game's -z) at 20 m/s on level ground.
Bytes driving(std::int32_t counter) {
    Bytes b;
    b.i32(counterAt, counter).f(dtAt, 0.02f).vector(linearVelocityAt, 0.0f, 0.0f, -20.0f);
    b.f(rpmLimitAt, 2500.0f).f(rpmAt, 1200.0f);
    return b;
}

class Decoder : public testing::Test {
protected:
    Decoder() { decoder.reset(); }
    // Primes the source with a first frame, then gives the second one.
    void prime(const Bytes& second) {
        decoder.produce(driving(1).record(), out);
        ASSERT_FALSE(out.valid);
        decoder.produce(second.record(), out);
    }
    ScriptedDraws draws{{0.5f}};  // every generator plays the same segments
    EuroTruckTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.34f, 0.94f)};
    SourceOutput out;
};

}  // namespace

TEST_F(Decoder, FirstFrameOnlyPrimesAndEachNewFrameComputes) {
    decoder.produce(driving(1).record(), out);
    EXPECT_FALSE(out.valid);
    decoder.produce(driving(1).record(), out);  // the same frame again
    EXPECT_FALSE(out.valid);
    decoder.produce(driving(2).record(), out);
    EXPECT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_EQ(out.holdTime, 0.0f);
}

TEST_F(Decoder, RecordsWithoutDataAreInvalidAndLeaveTheOutputAlone) {
    prime(driving(2));
    ASSERT_TRUE(out.valid);
    out.trajectory.x = 42.0f;
    Bytes zeroCounter = driving(0);
    Bytes zeroDt = driving(3);
    zeroDt.f(dtAt, 0.0f);
    for (const Bytes& b : {zeroCounter, zeroDt, zeroDt}) {
        decoder.produce(b.record(), out);
        EXPECT_FALSE(out.valid);
        EXPECT_EQ(out.trajectory.x, 42.0f);
    }
    // A frame was taken before, so the next good one is used at once.
    decoder.produce(driving(4).record(), out);
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, CallsWithinOneFrameRepeatTheOutputWithAdvancingEffects) {
    Bytes turning = driving(2);
    turning.vector(angularVelocityAt, 0.0f, 0.05f, 0.0f);
    prime(turning);
    const SourceOutput first = out;
    Source::FX::FXTruck reference;
    reference.update(20.0f, 1200.0f, 2500.0f);
    EXPECT_EQ(first.fx.x, reference.getFX().x);
    EXPECT_EQ(first.fx.y, reference.getFX().y);
    for (int call = 0; call < 5; ++call) {
        out = SourceOutput{};
        decoder.produce(turning.record(), out);
        reference.refresh();
        EXPECT_TRUE(out.valid);
        EXPECT_EQ(out.trajectory.x, first.trajectory.x);
        EXPECT_EQ(out.fx.x, reference.getFX().x);
        EXPECT_EQ(out.fx.y, reference.getFX().y);
        EXPECT_EQ(out.fx.z, reference.getFX().z);
    }
}

TEST_F(Decoder, AfterAReconnectTheFirstFrameSeenAgainDoesNotRepeatTheOldOutput) {
    prime(driving(2));
    ASSERT_TRUE(out.valid);
    decoder.reset();
    decoder.produce(driving(7).record(), out);
    EXPECT_FALSE(out.valid);
    decoder.produce(driving(7).record(), out);
    EXPECT_FALSE(out.valid);
    decoder.produce(driving(8).record(), out);
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, StraightAheadIsNoForceAndBrakingOnlyLongitudinal) {
    prime(driving(2));
    EXPECT_EQ(out.trajectory.x, 0.0f);
    EXPECT_EQ(out.trajectory.y, 0.0f);
    EXPECT_EQ(out.trajectory.z, 0.0f);
    EXPECT_EQ(out.attitude.x, 0.0f);
    EXPECT_EQ(out.attitude.y, 0.0f);
    EXPECT_EQ(out.attitude.z, 0.0f);
    EXPECT_EQ(out.handling.x, 0.0f);

    Bytes braking = driving(3);
    braking.vector(linearAccelerationAt, 0.5f, 0.25f, 4.0f);
    decoder.produce(braking.record(), out);
    EXPECT_EQ(out.trajectory.x, 0.0f);
    EXPECT_FLOAT_EQ(out.trajectory.y, 4.0f * toG);
    EXPECT_EQ(out.trajectory.z, 0.0f);
}

struct CircleCase {
    const char* what;
    float yawRate;  // turns per second about the game's up axis
    float speed;    // m/s forward
};

void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.what;
}

class DecoderCircle : public Decoder, public testing::WithParamInterface<CircleCase> {};

TEST_P(DecoderCircle, LateralForceIsYawRateTimesSpeed) {
    const CircleCase& c = GetParam();
    Bytes circling = driving(2);
    circling.vector(linearVelocityAt, 0.0f, 0.0f, -c.speed).vector(angularVelocityAt, 0.0f, c.yawRate, 0.0f);
    prime(circling);
    EXPECT_NEAR(out.trajectory.x, twoPi * c.yawRate * c.speed / 9.81f, 1e-5f) << c.what;
    EXPECT_EQ(out.trajectory.y, 0.0f) << c.what;
    EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-6f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderCircle,
                         testing::Values(CircleCase{"left", 0.05f, 15.0f}, CircleCase{"right", -0.05f, 15.0f},
                                         CircleCase{"reversing left", 0.05f, -5.0f},
                                         CircleCase{"standing", 0.2f, 0.0f}));

struct TiltCase {
    const char* what;
    float placementPitch, placementRoll, cabinPitch, cabinRoll;  // turns
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.what;
}

class DecoderTilt : public Decoder, public testing::WithParamInterface<TiltCase> {};

TEST_P(DecoderTilt, AttitudeIsTheTiltOfGravity) {
    const TiltCase& c = GetParam();
    Bytes tilted = driving(2);
    tilted.f(placementPitchAt, c.placementPitch).f(placementRollAt, c.placementRoll);
    tilted.f(cabinPitchAt, c.cabinPitch).f(cabinRollAt, c.cabinRoll);
    prime(tilted);
    const double p = (c.placementPitch + c.cabinPitch) * twoPi;
    const double q = (c.placementRoll + c.cabinRoll) * twoPi;
    EXPECT_NEAR(out.attitude.x, -std::sin(q), 1e-6) << c.what;
    EXPECT_NEAR(out.attitude.y, -std::sin(p) * std::cos(q), 1e-6) << c.what;
    EXPECT_NEAR(out.attitude.z, 1.0 - std::cos(p) * std::cos(q), 1e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderTilt,
                         testing::Values(TiltCase{"roll alone", 0.0f, 0.02f, 0.0f, 0.0f},
                                         TiltCase{"pitch alone", 0.03f, 0.0f, 0.0f, 0.0f},
                                         TiltCase{"cabin adds", 0.01f, -0.01f, 0.005f, -0.004f},
                                         TiltCase{"both", -0.04f, 0.03f, 0.0f, 0.0f}));

TEST_F(Decoder, AngularAccelerationActsAtTheDriver) {
    Bytes rotating = driving(2);
    rotating.vector(angularAccelerationAt, 0.1f, 0.2f, 0.3f).vector(cabinAngularAccelerationAt, 0.01f, 0.02f, 0.0f);
    prime(rotating);
    const core::matrix::GPVector3 alpha(-(0.1f + 0.01f) * twoPi, 0.3f * twoPi, -(0.2f + 0.02f) * twoPi);
    const core::matrix::GPVector3 expected = alpha.cross(core::matrix::GPVector3(0.0f, 0.34f, 0.94f)) * toG;
    EXPECT_NEAR(out.handling.x, expected.x, 1e-5f);
    EXPECT_NEAR(out.handling.y, expected.y, 1e-5f);
    EXPECT_NEAR(out.handling.z, expected.z, 1e-5f);
}

TEST_F(Decoder, AFrameOfValuesThatAreNotNumbersIsInvalidAndLoggedOnce) {
    auto* log = testsupport::CapturingLogger::install();
    prime(driving(2));
    ASSERT_TRUE(out.valid);
    Bytes broken = driving(3);
    broken.vector(linearVelocityAt, std::nanf(""), 0.0f, -20.0f);
    decoder.produce(broken.record(), out);
    EXPECT_FALSE(out.valid);
    broken.i32(counterAt, 4).vector(linearVelocityAt, 0.0f, 0.0f, -20.0f).f(placementRollAt, INFINITY);
    decoder.produce(broken.record(), out);
    EXPECT_FALSE(out.valid);
    // Engine values whose ratio overflows the effects.
    broken.i32(counterAt, 5).f(placementRollAt, 0.0f).f(rpmAt, 3e38f).f(rpmLimitAt, 1e-30f);
    decoder.produce(broken.record(), out);
    EXPECT_FALSE(out.valid);
    decoder.produce(broken.record(), out);  // its repeat
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(log->lines().size(), 1u);
    EXPECT_TRUE(log->contains("WARNING - Frame values not finite, frame ignored"));
    decoder.produce(driving(6).record(), out);
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(out.trajectory.x, 0.0f);
}
