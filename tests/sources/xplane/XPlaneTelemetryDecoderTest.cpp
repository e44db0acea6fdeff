#include "sources/xplane/XPlaneTelemetryDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/CapturingLogger.h"

using Source::SourceOutput;
using Source::XPlane::XPlaneTelemetryDecoder;

namespace {

XPlaneTelemetry flying(int counter) {
    XPlaneTelemetry r{};
    r.counter = counter;
    r.elapsed = 0.02f;
    r.numEngines = 1;
    r.totalMass = 8000.0f;
    r.trueAirspeed = 60.0f;
    return r;
}

std::vector<unsigned char> bytes(const XPlaneTelemetry& r, std::size_t length = sizeof(XPlaneTelemetry)) {
    std::vector<unsigned char> b(length, 0xAB);
    std::memcpy(b.data(), &r, std::min(length, sizeof r));
    return b;
}

// One dispatcher tick: the datagrams of the drain, then the output.
struct Tick {
    XPlaneTelemetryDecoder& decoder;
    SourceOutput& out;
    double now = 0.0;
    void operator()(const std::vector<std::vector<unsigned char>>& datagrams, double at) {
        now = at;
        for (const auto& d : datagrams) {
            decoder.receive(d.data(), d.size(), now);
        }
        decoder.produce(out, now);
    }
};

class Decoder : public testing::Test {
protected:
    Decoder() { decoder.reset(); }
    XPlaneTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.97f, 0.25f)};
    SourceOutput out;
    Tick tick{decoder, out};
};

float f(double v) {
    return static_cast<float>(v);
}

}  // namespace

TEST_F(Decoder, FirstRecordOnlyPrimesAndSecondGivesTheFirstOutput) {
    tick({}, 0.00);
    EXPECT_FALSE(out.valid);
    tick({bytes(flying(1))}, 0.01);
    EXPECT_FALSE(out.valid);
    // A tick without a datagram before the second record repeats the zeroed, invalid output.
    tick({}, 0.02);
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.trajectory.z, 0.0f);
    tick({bytes(flying(2))}, 0.03);
    EXPECT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_EQ(out.holdTime, 0.0f);
}

TEST_F(Decoder, RecordsThatAreNotDataAreInvalidAndLeaveTheOutputAlone) {
    tick({bytes(flying(1))}, 0.00);
    tick({bytes(flying(2))}, 0.01);
    ASSERT_TRUE(out.valid);
    out.trajectory.x = 42.0f;  // what the previous tick left

    XPlaneTelemetry zeroCounter = flying(0);
    XPlaneTelemetry zeroElapsed = flying(3);
    zeroElapsed.elapsed = 0.0f;
    XPlaneTelemetry paused = flying(4);
    paused.paused = 1;
    for (const XPlaneTelemetry& r : {zeroCounter, zeroElapsed, paused}) {
        tick({bytes(r)}, 0.02);
        EXPECT_FALSE(out.valid);
        EXPECT_EQ(out.trajectory.x, 42.0f);
    }
    // Still paused: a tick without datagrams is invalid too, and an oversized datagram
    // neither counts nor lifts the pause.
    tick({}, 0.03);
    EXPECT_FALSE(out.valid);
    tick({bytes(flying(5), 133)}, 0.04);
    EXPECT_FALSE(out.valid);
    // Unpaused: a record was accepted before, so the next good one is used at once.
    tick({bytes(flying(6))}, 0.05);
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, OnlyTheLastRecordOfATickCountsAndItsPauseDecides) {
    XPlaneTelemetry banked = flying(2);
    banked.truePhi = 0.5f;
    XPlaneTelemetry paused = flying(3);
    paused.paused = 1;
    tick({bytes(flying(1))}, 0.00);
    tick({bytes(paused), bytes(banked), bytes(flying(9), 200)}, 0.01);
    EXPECT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, f(std::sin(0.5)));
    tick({bytes(banked), bytes(paused)}, 0.02);
    EXPECT_FALSE(out.valid);
}

struct AttitudeCase {
    float phi, theta;
    bool onGround;
    float x, y, z;
};

class DecoderAttitude : public testing::TestWithParam<AttitudeCase> {};

TEST_P(DecoderAttitude, TiltOfGravityGoesIntoTrajectory) {
    const AttitudeCase& c = GetParam();
    XPlaneTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.97f, 0.25f)};
    decoder.reset();
    SourceOutput out;
    XPlaneTelemetry r = flying(1);
    r.truePhi = c.phi;
    r.trueTheta = c.theta;
    r.onGround = c.onGround ? 1 : 0;
    auto b = bytes(r);
    decoder.receive(b.data(), b.size(), 0.0);
    decoder.produce(out, 0.0);
    r.counter = 2;
    b = bytes(r);
    decoder.receive(b.data(), b.size(), 0.01);
    decoder.produce(out, 0.01);
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, c.x, 1e-6);
    EXPECT_NEAR(out.trajectory.y, c.y, 1e-6);
    EXPECT_NEAR(out.trajectory.z, c.z, 1e-6);
    EXPECT_EQ(out.attitude.x, 0.0f);
    EXPECT_EQ(out.attitude.y, 0.0f);
    EXPECT_EQ(out.attitude.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderAttitude,
    testing::Values(AttitudeCase{0.0f, 0.0f, false, 0.0f, 0.0f, 0.0f},
                    AttitudeCase{0.5f, 0.0f, false, f(std::sin(0.5)), 0.0f, f(1.0 - std::cos(0.5))},
                    AttitudeCase{0.0f, 0.3f, false, 0.0f, -f(std::sin(0.3)), f(1.0 - std::cos(0.3))},
                    // On the ground a negative y stays whole, a positive one is halved.
                    AttitudeCase{0.5f, 0.3f, true, 0.5f * f(std::sin(0.5)), -f(std::sin(0.3)) * f(std::cos(0.5)),
                                 0.5f * (1.0f - f(std::cos(0.3)) * f(std::cos(0.5)))},
                    AttitudeCase{0.0f, -0.3f, true, 0.0f, 0.5f * f(std::sin(0.3)), 0.5f * f(1.0 - std::cos(0.3))}));

TEST_F(Decoder, AccelerationAndRotationAreTurnedIntoTheAircraftFrame) {
    // Heading 90 degrees: X-Plane's local x acceleration is felt along the aircraft's axis.
    XPlaneTelemetry r = flying(1);
    r.truePsi = 1.5707964f;
    r.localAx = 9.81f;
    r.pDot = 1.0f;
    r.qDot = 2.0f;
    r.rDot = 3.0f;
    tick({bytes(r)}, 0.00);
    r.counter = 2;
    tick({bytes(r)}, 0.01);
    ASSERT_TRUE(out.valid);
    // (-ax, 0, 0) through Ry(psi): (-ax cos psi, 0, ax sin psi) -> trajectory (x, -z, y).
    EXPECT_NEAR(out.trajectory.x, 0.0f, 1e-5);
    EXPECT_NEAR(out.trajectory.y, -1.0f, 1e-5);
    EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-5);
    // u = (-q, -p, r) crossed with the lever (0, 0.97, 0.25), in G.
    const float g = 0.101936795f;
    EXPECT_FLOAT_EQ(out.handling.x, (-1.0f * 0.25f - 3.0f * 0.97f) * g);
    EXPECT_FLOAT_EQ(out.handling.y, (3.0f * 0.0f - (-2.0f) * 0.25f) * g);
    EXPECT_FLOAT_EQ(out.handling.z, (-2.0f * 0.97f - (-1.0f) * 0.0f) * g);
}

TEST_F(Decoder, EngineCountIsLimitedToTheEightTransmittedValues) {
    // In the air with idle engines there is no effect at all; a ninth engine would read
    // the mass that follows the array and make one.
    XPlaneTelemetry r = flying(1);
    r.numEngines = 9;
    tick({bytes(r)}, 0.00);
    r.counter = 2;
    tick({bytes(r)}, 0.01);
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.fx.x, 0.0f);
    EXPECT_EQ(out.fx.y, 0.0f);
    EXPECT_EQ(out.fx.z, 0.0f);
    r.counter = 3;
    r.numEngines = 2;
    r.engineN1[1] = 80.0f;
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        r.counter = 3 + i;
        tick({bytes(r)}, 0.02 + 0.01 * i);
        moved = moved || out.fx.x != 0.0f || out.fx.y != 0.0f || out.fx.z != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Decoder, SilenceRepeatsTheLastOutputForASecondThenIsInvalid) {
    XPlaneTelemetry r = flying(1);
    r.truePhi = 0.5f;
    tick({bytes(r)}, 10.00);
    r.counter = 2;
    tick({bytes(r)}, 10.01);
    ASSERT_TRUE(out.valid);
    const float x = out.trajectory.x;
    tick({}, 10.50);
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(out.trajectory.x, x);
    tick({}, 11.00);
    EXPECT_TRUE(out.valid);
    tick({}, 11.02);
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.trajectory.x, x);
    // Data again: used at once.
    r.counter = 3;
    tick({bytes(r)}, 11.03);
    EXPECT_TRUE(out.valid);
}

TEST_F(Decoder, ShortDatagramIsDecodedOnlyWithinItsLength) {
    XPlaneTelemetry r = flying(1);
    r.truePhi = 0.5f;
    r.onGround = 1;
    tick({bytes(r)}, 0.00);
    r.counter = 2;
    tick({bytes(r)}, 0.01);
    ASSERT_FLOAT_EQ(out.trajectory.x, 0.5f * f(std::sin(0.5)));
    // 128 bytes end before the ground flag: the previous record's flag must not count.
    r.counter = 3;
    tick({bytes(r, 128)}, 0.02);
    ASSERT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, f(std::sin(0.5)));
    // 4 bytes hold only the counter: no elapsed time, so not data.
    r.counter = 4;
    tick({bytes(r, 4)}, 0.03);
    EXPECT_FALSE(out.valid);
}

TEST_F(Decoder, ARecordThatIsNotFiniteIsNotTakenAndLoggedOnceForARunOfThem) {
    auto* log = testsupport::CapturingLogger::install();
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        void (*spoil)(XPlaneTelemetry&, float);
        float value;
    };
    const Case cases[] = {
        {"elapsed", [](XPlaneTelemetry& r, float v) { r.elapsed = v; }, nan},
        {"heading", [](XPlaneTelemetry& r, float v) { r.truePsi = v; }, nan},
        {"acceleration", [](XPlaneTelemetry& r, float v) { r.localAz = v; }, -inf},
        {"rotation", [](XPlaneTelemetry& r, float v) { r.rDot = v; }, inf},
        {"a counted engine", [](XPlaneTelemetry& r, float v) { r.engineN1[0] = v; }, nan},
        {"mass", [](XPlaneTelemetry& r, float v) { r.totalMass = v; }, inf},
        {"ground speed", [](XPlaneTelemetry& r, float v) { r.groundSpeed = v; }, nan},
    };
    int counter = 1;
    double now = 0.0;
    tick({bytes(flying(counter++))}, now);
    tick({bytes(flying(counter++))}, now += 0.01);
    for (const Case& c : cases) {
        ASSERT_TRUE(out.valid) << c.what;
        out.trajectory.x = 42.0f;
        XPlaneTelemetry broken = flying(counter++);
        broken.paused = 1;  // a pause it carries does not count either
        c.spoil(broken, c.value);
        tick({bytes(broken)}, now += 0.01);
        EXPECT_FALSE(out.valid) << c.what;
        EXPECT_EQ(out.trajectory.x, 42.0f) << c.what;
        // Nor is the earlier output repeated for it.
        tick({}, now += 0.01);
        EXPECT_FALSE(out.valid) << c.what;
        tick({bytes(broken)}, now += 0.01);
        EXPECT_FALSE(out.valid) << c.what;
        // The history is intact: the next good record gives an output at once.
        tick({bytes(flying(counter++))}, now += 0.01);
        EXPECT_TRUE(out.valid) << c.what;
        EXPECT_TRUE(std::isfinite(out.trajectory.x + out.trajectory.y + out.trajectory.z + out.fx.length())) << c.what;
    }
    EXPECT_EQ(log->lines().size(), std::size(cases));
    EXPECT_TRUE(log->contains("WARNING - Record values not finite, record ignored"));

    // Fields that reach no output may hold anything.
    XPlaneTelemetry unused = flying(counter++);
    unused.engineN1[1] = nan;  // one engine only
    unused.engineThrottle[0] = nan;
    unused.windSpeed = inf;
    tick({bytes(unused)}, now += 0.01);
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(log->lines().size(), std::size(cases));
}

TEST_F(Decoder, AnOutputThatOverflowsFromFiniteValuesIsNotCommitted) {
    auto* log = testsupport::CapturingLogger::install();
    tick({bytes(flying(1))}, 0.00);
    tick({bytes(flying(2))}, 0.01);
    ASSERT_TRUE(out.valid);
    out.handling.x = 42.0f;
    // Both rates are finite; their sum in the lever's cross product is not.
    XPlaneTelemetry extreme = flying(3);
    extreme.pDot = 3.0e38f;
    extreme.rDot = 3.0e38f;
    tick({bytes(extreme)}, 0.02);
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.handling.x, 42.0f);
    tick({}, 0.03);
    EXPECT_FALSE(out.valid);
    EXPECT_TRUE(log->contains("WARNING - Record values not finite, record ignored"));
    tick({bytes(flying(4))}, 0.04);
    EXPECT_TRUE(out.valid);
    EXPECT_TRUE(std::isfinite(out.handling.x));
}
