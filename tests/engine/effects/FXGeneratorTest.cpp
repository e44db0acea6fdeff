#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScriptedDraws.h"
#include "engine/effects/FXAircraft.h"
#include "engine/effects/FXTruck.h"

using core::matrix::GPVector3;
using Source::FX::FXAircraft;
using Source::FX::FXTruck;

namespace {

void expectScaled(const GPVector3& fx, const GPVector3& out, float amplitude) {
    EXPECT_FLOAT_EQ(fx.x, amplitude * out.x);
    EXPECT_FLOAT_EQ(fx.y, amplitude * out.y);
    EXPECT_FLOAT_EQ(fx.z, amplitude * out.z);
}

const float twoThirds = 2.0f / 3.0f;  // ln 100 / ln 1000

}  // namespace

TEST(FXAircraft, SilentInTheAirWithTheEngineOff) {
    FXAircraft a;
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(a.update(20000.0f, 80.0f, 0.0f, 0, 1.0f, 2.0f));
        EXPECT_EQ(a.fx.x, 0.0f);
        EXPECT_EQ(a.fx.y, 0.0f);
        EXPECT_EQ(a.fx.z, 0.0f);
    }
}

TEST(FXAircraft, EngineAmplitudeAndMassFactor) {
    struct Case {
        float mass;
        float enginePercent;
        float amplitude;  // 0.4 k (e + 0.5)
        float speed;      // e + 1
    } cases[] = {
        {1000.0f, 50.0f, 0.4f * twoThirds * 1.0f, 1.5f},
        {500.0f, 50.0f, 0.4f * twoThirds * 1.0f, 1.5f},  // light aircraft vibrate like 1000 kg
        {100000.0f, 100.0f, 0.4f * 0.4f * 1.5f, 2.0f},   // k = ln 100 / ln 1e5 = 0.4
        {1000.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        FXAircraft a;
        for (int i = 0; i < 5; ++i) {
            a.update(c.mass, 0.0f, c.enginePercent, 0, 0.0f, 0.0f);
            EXPECT_FLOAT_EQ(a.getEngineReader().getSpeed(), c.speed);
            expectScaled(a.fx, a.getEngineReader().output, c.amplitude);
        }
    }
}

TEST(FXAircraft, GroundRumbleAmplitudeAndSpeed) {
    struct Case {
        float groundSpeed;
        std::int32_t surface;
        float amplitude;    // 2.5 k min(1, v / 10) on the ground above 0.1 m/s
        float readerSpeed;  // min(1, max(0.5, v / 14))
    } cases[] = {
        {20.0f, 2, 2.5f * twoThirds, 1.0f},
        {5.0f, 1, 2.5f * twoThirds * 0.5f, 0.5f},
        {10.5f, 3, 2.5f * twoThirds, 0.75f},
        {0.05f, 2, 0.0f, 0.5f},
        {20.0f, 0, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        FXAircraft a;
        a.update(800.0f, c.groundSpeed, 0.0f, c.surface, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(a.getRumbleReader().getSpeed(), c.readerSpeed) << c.groundSpeed;
        expectScaled(a.fx, a.getRumbleReader().output, c.amplitude);
    }
}

TEST(FXAircraft, RefreshRepeatsTheLastInputs) {
    ScriptedDraws draws({0.3f, 0.6f, 0.1f, 0.8f});
    FXAircraft a;
    ScriptedDraws same({0.3f, 0.6f, 0.1f, 0.8f});
    FXAircraft b;
    for (int i = 0; i < 50; ++i) {
        a.update(3000.0f, 15.0f, 70.0f, 2, 0.0f, 0.0f);
        if (i == 0) {
            b.update(3000.0f, 15.0f, 70.0f, 2, 0.0f, 0.0f);
        } else {
            b.refresh();
        }
        EXPECT_EQ(a.fx.x, b.fx.x);
        EXPECT_EQ(a.fx.z, b.fx.z);
    }
}

TEST(FXAircraft, NonFiniteInputsCountAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FXAircraft a;
    a.update(nan, inf, inf, 2, nan, inf);
    EXPECT_TRUE(std::isfinite(a.fx.x));
    EXPECT_EQ(a.getEngineReader().getSpeed(), 1.0f);
    a.update(1000.0f, 5.0f, 1e30f, 2, 0.0f, 0.0f);  // huge but finite: the speed is capped
    EXPECT_TRUE(a.refresh());
    EXPECT_FALSE(std::isnan(a.fx.x));
}

TEST(FXTruck, EngineAmplitudeFollowsTheEngineSpeed) {
    struct Case {
        float rpm;
        float maxRpm;
        float amplitude;  // 0.9 |2d - 1|^3 + 0.1, 0 at d <= 0.01
        float speed;      // d + 0.75
    } cases[] = {
        {2500.0f, 5000.0f, 0.1f, 1.25f},
        {5000.0f, 5000.0f, 1.0f, 1.75f},
        {0.0f, 5000.0f, 0.0f, 0.75f},
        {40.0f, 5000.0f, 0.0f, 0.758f},
        {1250.0f, 5000.0f, 0.9f * 0.125f + 0.1f, 1.0f},
        {3000.0f, 0.0f, 0.0f, 0.75f},
    };
    for (const Case& c : cases) {
        FXTruck t;
        t.update(0.0f, c.rpm, c.maxRpm);  // at rest: no road rumble
        EXPECT_FLOAT_EQ(t.getEngineReader().getSpeed(), c.speed) << c.rpm;
        expectScaled(t.fx, t.getEngineReader().output, c.amplitude);
    }
}

TEST(FXTruck, RoadRumbleAloneWithoutMaximumRpm) {
    struct Case {
        float speed;
        float amplitude;    // 0.5 min(1, v / 4)
        float readerSpeed;  // min(5, max(0.5, v / 4))
    } cases[] = {{8.0f, 0.5f, 2.0f}, {1.0f, 0.125f, 0.5f}, {40.0f, 0.5f, 5.0f}};
    for (const Case& c : cases) {
        FXTruck t;
        t.update(c.speed, 3000.0f, 0.0f);
        EXPECT_FLOAT_EQ(t.getRoadReader().getSpeed(), c.readerSpeed);
        expectScaled(t.fx, t.getRoadReader().output, c.amplitude);
    }
    FXTruck t;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    t.update(nan, inf, nan);  // garbage telemetry counts as 0
    EXPECT_TRUE(std::isfinite(t.fx.x));
    EXPECT_EQ(t.getEngineReader().getSpeed(), 0.75f);
    t.update(1e30f, 1e30f, 1.0f);  // huge engine and road speeds are capped: the call returns
    EXPECT_TRUE(t.refresh());
    EXPECT_EQ(t.getEngineReader().getSpeed(), Source::FX::FXVariableSpeedReader::maximumSpeed);
}
