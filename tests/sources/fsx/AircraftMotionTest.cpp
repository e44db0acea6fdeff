#include "sources/fsx/AircraftMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/effects/FXAircraft.h"
#include "engine/effects/FXDataReader.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

using core::matrix::GPVector3;
using Source::SourceOutput;
using Source::FSX::AircraftMotion;
using Source::FSX::LeastSquaresRotationDifferentiator;
using Source::FSX::RotationDifferentiator;
using Source::FSX::SmoothedRotationDifferentiator;

namespace {

// The airliner's lever of both sources.
const GPVector3 lever(0.0f, -0.25f, 0.97f);

const AircraftMotion::Settings fsx{true, 1.0f, "Source::FSX::FSXSourceDevice::getOutput"};
const AircraftMotion::Settings fs2020{false, -1.0f, "Source::FS2020::FS2020SourceDevice::getOutput"};

std::unique_ptr<AircraftMotion> fsxMotion() {
    return std::make_unique<AircraftMotion>(fsx, lever, std::make_unique<SmoothedRotationDifferentiator>());
}
std::unique_ptr<AircraftMotion> fs2020Motion() {
    return std::make_unique<AircraftMotion>(fs2020, lever, std::make_unique<LeastSquaresRotationDifferentiator>());
}

// Gives a fixed rate of change and hold, and counts its resets.
class FixedRate : public RotationDifferentiator {
public:
    FixedRate(const GPVector3& r, float h, int* resetCount) : rate(r), hold(h), resets(resetCount) {}
    Step step(const GPVector3&) override { return {rate, hold}; }
    void reset() override { ++*resets; }

private:
    GPVector3 rate;
    float hold;
    int* resets;
};

FS2020Telemetry level(double speed = 0.0) {
    FS2020Telemetry t;
    t.worldVelocity[2] = speed;
    t.totalWeight = 2500.0f;
    t.trueAirspeed = 100.0f;
    t.enginePercent[0] = 80.0f;
    return t;
}

float f(double v) {
    return static_cast<float>(v);
}

void expectNear(const GPVector3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 2e-6f) << what;
    EXPECT_NEAR(v.y, y, 2e-6f) << what;
    EXPECT_NEAR(v.z, z, 2e-6f) << what;
}

class AircraftMotionTest : public ::testing::Test {
protected:
    testsupport::FakeClock clock;
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    SourceOutput out;
};

}  // namespace

TEST_F(AircraftMotionTest, TiltOfGravityFollowsPitchAndBankButNotHeading) {
    struct Case {
        const char* what;
        float pitch, bank, heading;
        float x, y, z;
    };
    const float p = 0.3f;
    const float b = -0.6f;
    const Case cases[] = {
        {"level", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"pitch", p, 0.0f, 0.0f, 0.0f, f(std::sin(p)), f(1.0 - std::cos(p))},
        {"bank", 0.0f, b, 0.0f, f(-std::sin(b)), 0.0f, f(1.0 - std::cos(b))},
        {"heading", 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f},
        {"pitch under a heading", p, 0.0f, -1.2f, 0.0f, f(std::sin(p)), f(1.0 - std::cos(p))},
    };
    for (const auto& settings : {fsx, fs2020}) {
        for (const Case& c : cases) {
            AircraftMotion motion(settings, lever, std::make_unique<SmoothedRotationDifferentiator>());
            FS2020Telemetry t = level();
            t.pitch = c.pitch;
            t.bank = c.bank;
            t.heading = c.heading;
            motion.produce(t, true, out);
            ASSERT_TRUE(out.valid) << c.what;
            EXPECT_FALSE(out.hold) << c.what;
            expectNear(out.trajectory, c.x, c.y, c.z, c.what);
            expectNear(out.handling, 0.0f, 0.0f, 0.0f, c.what);
            expectNear(out.attitude, 0.0f, 0.0f, 0.0f, c.what);
        }
    }
}

TEST_F(AircraftMotionTest, WorldAccelerationIsFeltInBodyAxesAndOnlyFlightSimulatorXAddsTheRotationalTerm) {
    // Heading a quarter turn: the world's x axis is the body's forward axis (output y), and
    // speeding up along it presses the pilot back.
    FS2020Telemetry t = level(200.0);
    t.heading = f(std::acos(0.0));  // a quarter turn
    t.worldAcceleration[0] = 32.174;
    t.worldVelocity[0] = 200.0;
    t.worldVelocity[2] = 0.0;
    t.bodyRotationVelocity[1] = 0.1;  // yawing
    for (const bool rotational : {true, false}) {
        int resets = 0;
        AircraftMotion motion({rotational, 1.0f, "test"}, lever,
                              std::make_unique<FixedRate>(GPVector3(), 0.0f, &resets));
        motion.produce(t, true, out);
        ASSERT_TRUE(out.valid);
        // v is (0, 0, 200) in body axes; ω × v = (20, 0, 0).
        const float omegaCrossV = rotational ? -20.0f * AircraftMotion::feetToG : 0.0f;
        EXPECT_NEAR(out.trajectory.x, omegaCrossV, 1e-5f) << rotational;
        EXPECT_NEAR(out.trajectory.y, -32.174f * AircraftMotion::feetToG, 1e-5f) << rotational;
        EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-5f) << rotational;
    }
}

TEST_F(AircraftMotionTest, HandlingIsTheRateCrossedWithTheLeverWithTheSourcesSignOfX) {
    // α × lever = (2.69, -0.97, -0.25) for α = (1, 2, 3) and the lever (0, -0.25, 0.97).
    const float hx = -2.69f * AircraftMotion::metresToG;
    const float hy = 0.97f * AircraftMotion::metresToG;
    const float hz = 0.25f * AircraftMotion::metresToG;
    for (const float sign : {1.0f, -1.0f}) {
        int resets = 0;
        AircraftMotion motion({false, sign, "test"}, lever,
                              std::make_unique<FixedRate>(GPVector3(1, 2, 3), 0.0f, &resets));
        motion.produce(level(10.0), true, out);
        ASSERT_TRUE(out.valid);
        expectNear(out.handling, sign * hx, hz, hy, "handling");
        EXPECT_EQ(resets, 0);

        // Below 10 feet per second nothing is felt and the differentiator starts again.
        motion.produce(level(9.99), true, out);
        expectNear(out.handling, 0.0f, 0.0f, 0.0f, "slow");
        EXPECT_EQ(resets, 1);
    }
}

TEST_F(AircraftMotionTest, DifferentiatorHoldsRaiseTheHoldTime) {
    for (const float hold : {0.1f, 1.0f, 2.0f}) {
        int resets = 0;
        AircraftMotion motion({false, 1.0f, "test"}, lever, std::make_unique<FixedRate>(GPVector3(), hold, &resets));
        motion.produce(level(100.0), true, out);
        EXPECT_TRUE(out.valid);
        EXPECT_TRUE(out.hold);
        EXPECT_EQ(out.holdTime, hold);
        // Each valid output starts without a hold.
        AircraftMotion calm({false, 1.0f, "test"}, lever, std::make_unique<FixedRate>(GPVector3(), 0.0f, &resets));
        calm.produce(level(100.0), true, out);
        EXPECT_FALSE(out.hold);
        EXPECT_EQ(out.holdTime, 0.0f);
    }
}

TEST_F(AircraftMotionTest, SmoothedDifferentiatorHoldsForATenthOnAJumpAndKeepsItsOutput) {
    auto motion = fsxMotion();
    FS2020Telemetry t = level(100.0);
    for (int i = 1; i <= 20; ++i) {
        clock.advanceSeconds(0.01);
        t.bodyRotationVelocity[0] = 0.02 * i;  // 2 rad/s² about x
        motion->produce(t, true, out);
        ASSERT_FALSE(out.hold) << i;
    }
    const GPVector3 settled = out.handling;
    EXPECT_GT(std::fabs(settled.y) + std::fabs(settled.z), 0.0f);

    clock.advanceSeconds(0.01);
    t.bodyRotationVelocity[0] = 5.0;  // 480 rad/s² in one tick: 230400 squared
    motion->produce(t, true, out);
    EXPECT_TRUE(out.hold);
    EXPECT_FLOAT_EQ(out.holdTime, 0.1f);
    expectNear(out.handling, settled.x, settled.y, settled.z, "held");
}

TEST_F(AircraftMotionTest, SmoothedDifferentiatorAfterAResetUsesTheTimeSinceItsLastStep) {
    auto motion = fsxMotion();
    FS2020Telemetry t = level(100.0);
    clock.advanceSeconds(0.01);
    motion->produce(t, true, out);
    // Slow: reset, no step.
    clock.advanceSeconds(1.0);
    motion->produce(level(0.0), true, out);
    // From zero to 60 rad/s: over 1.01 s that is no jump; over 0.01 s it would be.
    clock.advanceSeconds(0.01);
    t.bodyRotationVelocity[1] = 60.0;
    motion->produce(t, true, out);
    EXPECT_FALSE(out.hold);
    EXPECT_GT(std::fabs(out.handling.x), 0.0f);
}

TEST_F(AircraftMotionTest, LeastSquaresDifferentiatorHoldsOneSecondOnAGapAndTwoOnAJump) {
    auto motion = fs2020Motion();
    FS2020Telemetry t = level(100.0);
    // The first samples after a start are a gap from the fit's empty history.
    for (int i = 0; i < 40; ++i) {
        clock.advanceSeconds(0.01);
        motion->produce(t, true, out);
    }
    EXPECT_FALSE(out.hold);

    clock.advanceSeconds(0.6);
    motion->produce(t, true, out);
    EXPECT_TRUE(out.hold);
    EXPECT_FLOAT_EQ(out.holdTime, 1.0f);
    for (int i = 0; i < 40; ++i) {
        clock.advanceSeconds(0.01);
        motion->produce(t, true, out);
    }
    EXPECT_FALSE(out.hold);

    clock.advanceSeconds(0.01);
    t.bodyRotationVelocity[2] = 11.0;
    motion->produce(t, true, out);
    EXPECT_TRUE(out.hold);
    EXPECT_FLOAT_EQ(out.holdTime, 2.0f);
}

TEST_F(AircraftMotionTest, TicksWithoutNewDataRepeatTheLastOutputWithFreshEffects) {
    auto motion = fsxMotion();
    // Nothing computed yet: the zeroed output, invalid.
    motion->produce(level(), false, out);
    EXPECT_FALSE(out.valid);

    FS2020Telemetry t = level();
    t.pitch = 0.2f;
    motion->produce(t, true, out);
    ASSERT_TRUE(out.valid);
    const SourceOutput computed = out;
    const GPVector3 firstFx = out.fx;

    out.trajectory = GPVector3(9, 9, 9);
    motion->produce(level(), false, out);
    EXPECT_TRUE(out.valid);
    expectNear(out.trajectory, computed.trajectory.x, computed.trajectory.y, computed.trajectory.z, "repeated");
    EXPECT_NE(out.fx.x + out.fx.y + out.fx.z, firstFx.x + firstFx.y + firstFx.z);
}

TEST_F(AircraftMotionTest, PauseMakesTheOutputInvalidAndRepeatedUntilNewData) {
    auto motion = fsxMotion();
    motion->produce(level(), true, out);
    ASSERT_TRUE(out.valid);
    out.trajectory = GPVector3(1, 2, 3);
    motion->pause(out);
    EXPECT_FALSE(out.valid);
    expectNear(out.trajectory, 1, 2, 3, "left alone");

    out = SourceOutput();
    motion->produce(level(), false, out);
    EXPECT_FALSE(out.valid);
    expectNear(out.trajectory, 1, 2, 3, "the paused output");
    motion->produce(level(), true, out);
    EXPECT_TRUE(out.valid);
}

TEST_F(AircraftMotionTest, DataThatIsNotFiniteIsNotTakenAndLoggedOnceForARunOfIt) {
    struct Case {
        const char* what;
        void (*spoil)(FS2020Telemetry&);
    };
    const Case cases[] = {
        {"pitch", [](FS2020Telemetry& t) { t.pitch = NAN; }},
        {"acceleration beyond the float range", [](FS2020Telemetry& t) { t.worldAcceleration[1] = 1e39; }},
        {"velocity", [](FS2020Telemetry& t) { t.worldVelocity[0] = -INFINITY; }},
        {"rotation", [](FS2020Telemetry& t) { t.bodyRotationVelocity[2] = NAN; }},
        {"weight", [](FS2020Telemetry& t) { t.totalWeight = INFINITY; }},
        {"an engine", [](FS2020Telemetry& t) { t.enginePercent[3] = NAN; }},
    };
    // The effects draw a fixed sequence, so that a run that advanced them once more differs.
    static unsigned draws = 0;
    Source::FX::FXDataReader::setRandomFunction([] { return static_cast<float>(draws++ % 7) / 7.0f; });
    const auto run = [&](const Case* broken, std::size_t& logLines) {
        draws = 0;
        int resets = 0;
        AircraftMotion motion({true, 1.0f, "Source::Test::getOutput"}, lever,
                              std::make_unique<FixedRate>(GPVector3(1, 2, 3), 0.0f, &resets));
        motion.produce(level(50.0), true, out);
        EXPECT_TRUE(out.valid);
        if (broken != nullptr) {
            FS2020Telemetry t = level(50.0);
            broken->spoil(t);
            out.trajectory.x = 42.0f;
            motion.produce(t, true, out);
            EXPECT_FALSE(out.valid) << broken->what;
            EXPECT_EQ(out.trajectory.x, 42.0f) << broken->what;
            // Neither its repeat nor the earlier output stands in for it.
            motion.produce(t, false, out);
            EXPECT_FALSE(out.valid) << broken->what;
            motion.produce(t, true, out);
            EXPECT_FALSE(out.valid) << broken->what;
            EXPECT_EQ(resets, 0) << broken->what;
        }
        logLines = log->lines().size();
        motion.produce(level(50.0), true, out);
        EXPECT_TRUE(out.valid);
        return out.fx;
    };
    std::size_t lines = 0;
    const GPVector3 untouched = run(nullptr, lines);
    for (const Case& c : cases) {
        const std::size_t before = log->lines().size();
        const GPVector3 fx = run(&c, lines);
        expectNear(fx, untouched.x, untouched.y, untouched.z, c.what);
        EXPECT_EQ(lines, before + 1) << c.what;
    }
    EXPECT_TRUE(log->contains("WARNING - Record values not finite, record ignored")) << log->text();
    EXPECT_TRUE(log->contains("(Source::Test::getOutput:"));
    Source::FX::FXDataReader::setRandomFunction(nullptr);
}

TEST_F(AircraftMotionTest, StepsThatOverflowFromFiniteDataMakeTheTickInvalidWithTheirWarning) {
    struct Case {
        const char* what;
        const char* line;
        bool fsxRotation;
        double rotation;  // about the body's x axis, radians per second
        GPVector3 rate;
        int resets;
    };
    const Case cases[] = {
        // ω × v with both finite and large.
        {"rotation with ω × v", "COGAcceleration Error", true, 1e30, GPVector3(), 0},
        // The rate crossed with the lever; the differentiator starts again.
        {"rate of rotation", "rotation2Acceleration error", false, 0.0, GPVector3(0, 3e38f, 3e38f), 1},
        {"rate that is not a number", "rotation2Acceleration error", false, 0.0, GPVector3(NAN, 0, 0), 1},
    };
    for (const Case& c : cases) {
        int resets = 0;
        AircraftMotion motion({c.fsxRotation, 1.0f, "Source::Test::getOutput"}, lever,
                              std::make_unique<FixedRate>(c.rate, 0.0f, &resets));
        FS2020Telemetry t = level(1e30);
        t.bodyRotationVelocity[0] = c.rotation;
        out.valid = true;
        motion.produce(t, true, out);
        EXPECT_FALSE(out.valid) << c.what;
        EXPECT_EQ(resets, c.resets) << c.what;
        EXPECT_TRUE(log->contains(std::string("WARNING - ") + c.line)) << c.what << log->text();
        EXPECT_TRUE(std::isfinite(out.fx.x)) << c.what;
    }
}

TEST_F(AircraftMotionTest, EffectsTakeMassSpeedLargestEngineAndSurfaceClass) {
    struct Case {
        const char* what;
        bool onGround;
        std::int32_t surface;
        float mass, speed, engine;
        std::int32_t surfaceClass;
    };
    const Case cases[] = {
        {"in the air", false, 2, 2500.0f * 0.45359f, 100.0f * 0.514444f, 95.0f, 0},
        {"on water", true, 2, 2500.0f * 0.45359f, 40.0f * 0.3048f, 95.0f, 3},
        {"on asphalt", true, 1, 2500.0f * 0.45359f, 40.0f * 0.3048f, 95.0f, 1},
        {"on grass", true, 0, 2500.0f * 0.45359f, 40.0f * 0.3048f, 95.0f, 2},
    };
    // Both generators draw the same segments.
    Source::FX::FXDataReader::setRandomFunction([] { return 0.5f; });
    for (const Case& c : cases) {
        auto motion = fsxMotion();
        Source::FX::FXAircraft reference;
        FS2020Telemetry t = level();
        t.groundSpeed = 40.0f;
        t.enginePercent[1] = -95.0f;  // the largest by magnitude
        t.onGround = c.onGround ? 1 : 0;
        t.surfaceType = c.surface;
        motion->produce(t, true, out);
        reference.update(c.mass, c.speed, c.engine, c.surfaceClass, 0.0f, 0.0f);
        EXPECT_EQ(AircraftMotion::surfaceClass(t), c.surfaceClass) << c.what;
        expectNear(out.fx, reference.getFX().x, reference.getFX().y, reference.getFX().z, c.what);
        // Without new data, the effects advance from the same inputs.
        motion->produce(t, false, out);
        reference.refresh();
        expectNear(out.fx, reference.getFX().x, reference.getFX().y, reference.getFX().z, c.what);
    }
    Source::FX::FXDataReader::setRandomFunction(nullptr);
}

TEST(AircraftMotionSurface, ClassesBySurfaceTypeOnTheGround) {
    const std::int32_t hard[] = {1, 3, 5, 6, 7, 8, 11, 12, 14, 21};
    FS2020Telemetry t;
    t.onGround = 1;
    for (std::int32_t type = -1; type <= 30; ++type) {
        t.surfaceType = type;
        const bool isHard = std::find(std::begin(hard), std::end(hard), type) != std::end(hard);
        EXPECT_EQ(AircraftMotion::surfaceClass(t), isHard ? 1 : type == 2 ? 3 : 2) << type;
    }
    t.onGround = 0;
    t.surfaceType = 1;
    EXPECT_EQ(AircraftMotion::surfaceClass(t), 0);
}
