#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sources/pcars/PCarsTelemetryDecoder.h"
#include "tests/sources/gamememory/ExpectVector.h"
#include "tests/sources/pcars/PCarsImage.h"
#include "tests/support/CapturingLogger.h"

using gamememorytest::expectVector;
using gamememorytest::perG;
using pcarstest::PCarsState;
using pcarstest::pcarsView;
using Source::PCars::PCarsLayout;
using Source::PCars::PCarsTelemetryDecoder;
using Tick = PCarsTelemetryDecoder::Tick;

namespace {

struct Decoding {
    explicit Decoding(std::uint32_t version = 9) {
        testsupport::CapturingLogger::install();
        PCarsState s;
        s.version = version;
        const auto v = pcarsView(s);
        const PCarsLayout* layout = PCarsLayout::find(v.data(), v.size());
        EXPECT_NE(layout, nullptr);
        if (layout != nullptr)
            decoder.start(*layout);
    }
    Tick step(const PCarsState& s) {
        const auto v = pcarsView(s);
        return decoder.decode(v.data(), v.size(), output);
    }
    PCarsTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.9f, 0.45f)};
    Source::SourceOutput output;
};

PCarsState movedBy(PCarsState s, float dx) {
    s.position[0] += dx;
    return s;
}

}  // namespace

TEST(PCarsLayoutTest, VersionsFiveAndNineAreFoundWhenTheViewHoldsTheirLayout) {
    struct Case {
        std::uint32_t version;
        std::size_t size;
        const PCarsLayout* expected;
    } cases[] = {
        {5, 8192, &PCarsLayout::version5},
        {9, 8192, &PCarsLayout::version9},
        {5, 6964, &PCarsLayout::version5},
        {9, 6968, &PCarsLayout::version9},
        {9, 6967, nullptr},
        {9, 4096, nullptr},
        {5, 4096, nullptr},
        {7, 8192, nullptr},
        {0, 8192, nullptr},
    };
    for (const Case& c : cases) {
        PCarsState s;
        s.version = c.version;
        const auto v = pcarsView(s, c.size);
        EXPECT_EQ(PCarsLayout::find(v.data(), v.size()), c.expected) << c.version << " " << c.size;
    }
    EXPECT_EQ(PCarsLayout::find(nullptr, 0), nullptr);
}

TEST(PCarsTelemetryDecoderTest, BothLayoutsDecodeTheViewedCar) {
    for (std::uint32_t version : {5u, 9u}) {
        Decoding d(version);
        PCarsState s;
        s.version = version;
        s.speed = 20.0f;
        EXPECT_EQ(d.step(s), Tick::Output);
        EXPECT_FALSE(d.output.valid);  // primes
        // 0.2 m at 20 m/s: dt 0.01 s. Yaw rate (y) up by 0.5 rad/s: alpha (0, 0, -50).
        s = movedBy(s, 0.2f);
        s.localAcceleration[0] = 2.0f;
        s.localAcceleration[1] = 9.81f;
        s.localAcceleration[2] = -3.0f;
        s.angularVelocity[1] = 0.5f;
        s.orientation[0] = 0.1f;
        s.orientation[2] = -0.2f;
        ASSERT_EQ(d.step(s), Tick::Output);
        const auto& out = d.output;
        ASSERT_TRUE(out.valid) << version;
        EXPECT_FALSE(out.hold);
        expectVector(out.trajectory, 2.0f * perG, -3.0f * perG, -9.81f * perG);
        // (0, 0, -50) x (0, 0.9, 0.45) = (45, 0, 0).
        expectVector(out.handling, 45.0f * perG, 0, 0, 2e-3f);
        const float a = std::sin(-0.2f), b = std::sin(0.1f);
        expectVector(out.attitude, a, -b, -(a * a + b * b));
        expectVector(out.fx, 0, 0, 0);
    }
}

TEST(PCarsTelemetryDecoderTest, TheGameStateAndVersionFieldsEndOrPauseTheTick) {
    Decoding d;
    PCarsState s;
    d.step(s);
    PCarsState exited = s;
    exited.gameState = 0;
    EXPECT_EQ(d.step(exited), Tick::GameExited);
    PCarsState other = s;
    other.version = 5;
    EXPECT_EQ(d.step(other), Tick::LayoutChanged);
    for (PCarsState paused : {s, s}) {
        paused.gameState = 3;
        d.output.valid = true;
        EXPECT_EQ(d.step(movedBy(paused, 1.0f)), Tick::Output);
        EXPECT_FALSE(d.output.valid);
    }
    PCarsState engineOff = movedBy(s, 1.0f);
    engineOff.rpm = 0.0f;
    d.output.valid = true;
    EXPECT_EQ(d.step(engineOff), Tick::Output);
    EXPECT_FALSE(d.output.valid);
    // A view that shrank below the layout counts as changed.
    const auto small = pcarsView(s, 4096);
    EXPECT_EQ(d.decoder.decode(small.data(), small.size(), d.output), Tick::LayoutChanged);
}

TEST(PCarsTelemetryDecoderTest, StandingStillIsNotValidAndAJumpHolds) {
    Decoding d;
    PCarsState s;
    d.step(s);
    d.step(s);
    EXPECT_FALSE(d.output.valid);
    d.step(movedBy(s, 10.5f));
    ASSERT_TRUE(d.output.valid);
    EXPECT_TRUE(d.output.hold);
    EXPECT_FLOAT_EQ(d.output.holdTime, 1.0f);
    d.step(movedBy(s, 20.5f));  // exactly 10 m is no jump
    ASSERT_TRUE(d.output.valid);
    EXPECT_FALSE(d.output.hold);
}

TEST(PCarsTelemetryDecoderTest, WithoutAViewedParticipantOrSpeedThereIsNoHandling) {
    struct Case {
        const char* what;
        std::int32_t viewed, count;
        float speed;
        bool handling;
    } cases[] = {
        {"viewed and moving", 2, 3, 20.0f, true},
        {"no participant", -1, 3, 20.0f, false},
        {"negative index", -5, 3, 20.0f, false},
        {"index at the count", 3, 3, 20.0f, false},
        {"index past the 64 entries", 64, 100, 20.0f, false},
        {"negative count", 0, -1, 20.0f, false},
        {"speed 1", 0, 1, 1.0f, false},
    };
    for (const Case& c : cases) {
        Decoding d;
        PCarsState s;
        s.viewedParticipant = c.viewed;
        s.participants = c.count;
        s.speed = c.speed;
        d.step(s);
        s = movedBy(s, 0.2f);
        s.angularVelocity[1] = 0.5f;
        s.localAcceleration[0] = 1.0f;
        s.orientation[0] = 0.3f;
        d.step(s);
        ASSERT_TRUE(d.output.valid) << c.what;
        EXPECT_EQ(d.output.handling.lengthSquared() > 0.0f, c.handling) << c.what;
        EXPECT_NEAR(d.output.trajectory.x, perG, 1e-5f) << c.what;
        EXPECT_NEAR(d.output.attitude.y, -std::sin(0.3f), 1e-5f) << c.what;
    }
}

TEST(PCarsTelemetryDecoderTest, AttitudeZIsNeverPositive) {
    Decoding d;
    PCarsState s;
    d.step(s);
    for (float angle = -3.2f; angle < 3.2f; angle += 0.1f) {
        s = movedBy(s, 0.2f);
        s.orientation[0] = angle;
        s.orientation[2] = -0.7f * angle;
        d.step(s);
        ASSERT_TRUE(d.output.valid);
        EXPECT_LE(d.output.attitude.z, 0.0f);
    }
}

TEST(PCarsTelemetryDecoderTest, ANonFiniteFieldMakesTheTickInvalidAndWritesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int field = 0; field < 4; ++field) {
        Decoding d;
        PCarsState s;
        d.step(s);
        PCarsState bad = movedBy(s, 0.2f);
        (field == 0   ? bad.localAcceleration[1]
         : field == 1 ? bad.orientation[2]
         : field == 2 ? bad.angularVelocity[0]
                      : bad.position[2]) = field == 3 ? inf : nan;
        d.output.trajectory.set(4, 4, 4);
        EXPECT_EQ(d.step(bad), Tick::Output);
        EXPECT_FALSE(d.output.valid) << field;
        expectVector(d.output.trajectory, 4, 4, 4);
    }
}
