#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sources/codemasters/DirtPacketDecoder.h"
#include "sources/udp/SlipAngleBlend.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/support/CapturingLogger.h"

using codemasterstest::legacyDatagram;
using codemasterstest::Pose;
using Source::CodeMasters::DirtGame;
using Source::CodeMasters::DirtPacketDecoder;

namespace {

constexpr float g = 9.81f;

Source::SourceOutput tick(DirtPacketDecoder& decoder, const Pose& p) {
    const testsupport::Datagram d = legacyDatagram(p);
    Source::SourceOutput output;
    decoder.accept(d.data(), d.size());
    decoder.computeOutput(output);
    return output;
}

// Ticks 0.01 s apart from 1 s on, one datagram each; pose(i) gives the i-th pose (its time
// is set here unless it sets one itself).
std::vector<Source::SourceOutput> drive(DirtPacketDecoder& decoder, int count, const std::function<Pose(int)>& pose) {
    std::vector<Source::SourceOutput> outputs;
    for (int i = 0; i < count; ++i) {
        Pose p = pose(i);
        if (p.time == 0.0f)
            p.time = 1.0f + 0.01f * i;
        outputs.push_back(tick(decoder, p));
    }
    return outputs;
}

// Accelerating along the car at 20 m/s² from 10 m/s.
Pose accelerating(int i) {
    Pose p;
    const float t = 0.01f * i;
    p.velocity = {0, 0, 10 + 20 * t};
    p.position = {0, 0, 10 * t + 10 * t * t};
    return p;
}

}  // namespace

TEST(DirtPacketDecoderTest, TrajectoryComesFromTheVelocityFilterOnceItHasSettled) {
    for (DirtGame game : {DirtGame::Dirt, DirtGame::DirtRally}) {
        testsupport::CapturingLogger::install();
        DirtPacketDecoder decoder(game, codemasterstest::carLever());
        const auto out = drive(decoder, 16, accelerating);
        EXPECT_FALSE(out[0].valid);  // the first datagram only primes the history
        EXPECT_TRUE(out[1].valid);
        EXPECT_TRUE(out[1].hold);  // the filters' fresh rings report a gap or jump
        EXPECT_EQ(out[1].holdTime, 1.0f);
        const auto& last = out.back();
        ASSERT_TRUE(last.valid);
        EXPECT_FALSE(last.hold);
        EXPECT_NEAR(last.trajectory.x, 0.0f, 1e-3f);
        EXPECT_NEAR(last.trajectory.y, -20.0f / g, 5e-3f);
        EXPECT_NEAR(last.trajectory.z, 0.0f, 1e-3f);
        EXPECT_NEAR(last.attitude.lengthSquared(), 0.0f, 1e-8f);
    }
}

TEST(DirtPacketDecoderTest, TooSmallStepsAndZeroTimeGiveNoRecord) {
    testsupport::CapturingLogger::install();
    DirtPacketDecoder decoder(DirtGame::Dirt, codemasterstest::carLever());
    drive(decoder, 3, accelerating);
    Pose p = accelerating(3);
    p.time = 1.0205f;  // 0.5 ms after the last one
    EXPECT_FALSE(tick(decoder, p).valid);
    p.time = 0.0f;
    EXPECT_FALSE(tick(decoder, p).valid);
    // A datagram after a zero time pairs with it: the product of the times is 0.
    p.time = 1.04f;
    EXPECT_FALSE(tick(decoder, p).valid);
    p.time = 1.05f;
    EXPECT_TRUE(tick(decoder, p).valid);
}

TEST(DirtPacketDecoderTest, HoldsOnTimeAndPositionJumpsWithEachGamesLimit) {
    struct Case {
        DirtGame game;
        float dt, step;
        bool hold;
    } cases[] = {
        {DirtGame::Dirt, 0.01f, 0.0f, false},      {DirtGame::DirtRally, 0.01f, 0.0f, false},
        {DirtGame::Dirt, 0.2f, 0.0f, true},        {DirtGame::DirtRally, 0.2f, 0.0f, true},
        {DirtGame::Dirt, 0.01f, 15.0f, true},      {DirtGame::DirtRally, 0.01f, 15.0f, false},
        {DirtGame::DirtRally, 0.01f, 21.0f, true},
    };
    for (const Case& c : cases) {
        auto* log = testsupport::CapturingLogger::install();
        DirtPacketDecoder decoder(c.game, codemasterstest::carLever());
        drive(decoder, 12, accelerating);
        Pose p = accelerating(12);
        p.time = 1.0f + 0.01f * 11 + c.dt;
        p.position.z += c.step;
        const auto out = tick(decoder, p);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, c.hold) << int(c.game) << " " << c.dt << " " << c.step;
        EXPECT_EQ(out.holdTime, c.hold ? 1.0f : 0.0f);
        EXPECT_EQ(log->text(), "");  // the Dirt games log no discontinuities
    }
}

TEST(DirtPacketDecoderTest, HandlingOfEachGame) {
    // A steady yaw rate of 1 rad/s: Dirt Rally adds 0.2 of the rate, Dirt has none
    // once the rate filter has settled.
    for (DirtGame game : {DirtGame::Dirt, DirtGame::DirtRally}) {
        testsupport::CapturingLogger::install();
        DirtPacketDecoder decoder(game, codemasterstest::carLever());
        const auto out = drive(decoder, 16, [](int i) {
            Pose p;
            p.velocity = {0, 0, 20};
            p.position = {0, 0, 0.2f * i};
            p.yawed(0.01f * i);
            return p;
        });
        const auto& last = out.back();
        ASSERT_TRUE(last.valid);
        EXPECT_FALSE(last.hold);
        const float rate = 1.0f;
        const float expected = game == DirtGame::Dirt ? 0.0f : 0.9f * 0.2f * rate / g;
        EXPECT_NEAR(last.handling.x, expected, 1e-3f) << int(game);
        EXPECT_NEAR(last.handling.y, 0.0f, 1e-4f);
        EXPECT_NEAR(last.handling.z, 0.0f, 1e-4f);
    }
}

TEST(DirtPacketDecoderTest, EffectsAreTheTruckGeneratorsScaledPerGame) {
    const auto fxOf = [](DirtGame game, float engineRate) {
        testsupport::CapturingLogger::install();
        std::srand(7);  // the generators draw their segments from rand()
        DirtPacketDecoder decoder(game, codemasterstest::carLever());
        return drive(decoder, 8, [engineRate](int i) {
            Pose p = accelerating(i);
            p.engineRate = engineRate;
            return p;
        });
    };
    const auto dirt = fxOf(DirtGame::Dirt, 350.0f);
    const auto rally = fxOf(DirtGame::DirtRally, 350.0f);
    bool moved = false;
    for (std::size_t i = 1; i < dirt.size(); ++i) {
        ASSERT_TRUE(dirt[i].valid && rally[i].valid);
        EXPECT_FLOAT_EQ(dirt[i].fx.x, 1.5f * rally[i].fx.x);
        EXPECT_FLOAT_EQ(dirt[i].fx.z, 1.5f * rally[i].fx.z);
        moved = moved || dirt[i].fx.lengthSquared() > 0.0f;
    }
    EXPECT_TRUE(moved);
    // The engine speed is capped at 5000 rpm: 1000 (10000 rpm) plays like 500.
    const auto capped = fxOf(DirtGame::Dirt, 1000.0f);
    const auto full = fxOf(DirtGame::Dirt, 500.0f);
    for (std::size_t i = 1; i < capped.size(); ++i)
        EXPECT_EQ(capped[i].fx.x, full[i].fx.x);
    // Standing with the engine off: no effects at all.
    std::srand(7);
    DirtPacketDecoder still(DirtGame::Dirt, codemasterstest::carLever());
    const auto quiet = drive(still, 4, [](int) { return Pose(); });
    EXPECT_EQ(quiet.back().fx.lengthSquared(), 0.0f);
}

TEST(DirtPacketDecoderTest, OnlyDirtBlendsTheSlipAngle) {
    // Sliding sideways at 5 m/s while driving at 15 m/s, the slide slowing at 2 m/s².
    const auto sliding = [](int i) {
        Pose p;
        p.velocity = {-5.0f + 0.02f * i, 0, 15};
        return p;
    };
    testsupport::CapturingLogger::install();
    DirtPacketDecoder dirt(DirtGame::Dirt, codemasterstest::carLever());
    DirtPacketDecoder rally(DirtGame::DirtRally, codemasterstest::carLever());
    const auto d = drive(dirt, 14, sliding).back();
    const auto r = drive(rally, 14, sliding).back();
    ASSERT_TRUE(d.valid && r.valid);
    // Vehicle axes: the slide is +x (the lateral axis points along -x), its slowing -x,
    // felt as +x; the blend pushes it further towards the slip angle.
    EXPECT_NEAR(r.trajectory.x, 2.0f / g, 2e-3f);
    const float vx = 5.0f - 0.02f * 13;
    EXPECT_NEAR(d.trajectory.x, Source::blendSlipAngle(r.trajectory.x, core::matrix::GPVector3(vx, 15, 0)), 2e-4f);
    EXPECT_GT(d.trajectory.x, r.trajectory.x + 0.1f);
    EXPECT_NEAR(d.trajectory.y, r.trajectory.y, 1e-3f);
}

// A value that is not a number is taken in: the tick that meets it names the force it
// spoils, resets that force's filter and gives no record, and the next tick pairs with it.
TEST(DirtPacketDecoderTest, ValuesThatAreNotNumbersAreReportedAndReset) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string location = "        (Source::CodeMasters::DirtRallySourceDevice::getOutput:";
    {
        // The lateral axis (field 12) spoils the frame; the tick after it, whose rotation
        // rate comes from that frame, spoils the handling.
        auto* log = testsupport::CapturingLogger::install();
        DirtPacketDecoder decoder(DirtGame::DirtRally, codemasterstest::carLever());
        drive(decoder, 8, accelerating);
        testsupport::Datagram d = legacyDatagram(accelerating(8));
        d.f32(0, 1.08f).f32(4 * 12, nan);
        EXPECT_TRUE(decoder.accept(d.data(), d.size()));
        Source::SourceOutput out;
        decoder.computeOutput(out);
        EXPECT_FALSE(out.valid);
        EXPECT_TRUE(log->contains("WARNING - Matrix error" + location)) << log->text();
        Pose next = accelerating(9);
        next.time = 1.09f;
        EXPECT_FALSE(tick(decoder, next).valid);
        EXPECT_TRUE(log->contains("WARNING - Handling force corrupt" + location)) << log->text();
        EXPECT_FALSE(log->contains("Trajectory force corrupt"));
        // The reset filter starts afresh: a few ticks later the record is whole again.
        Pose later = accelerating(10);
        later.time = 1.10f;
        tick(decoder, later);
        later = accelerating(11);
        later.time = 1.11f;
        const auto again = tick(decoder, later);
        EXPECT_TRUE(again.valid);
        EXPECT_TRUE(std::isfinite(again.handling.lengthSquared()));
    }
    {
        // A velocity (field 9) that is not a number reaches the velocity filter, which takes
        // it as a jump: a hold, and the trajectory stays a number.
        auto* log = testsupport::CapturingLogger::install();
        DirtPacketDecoder decoder(DirtGame::DirtRally, codemasterstest::carLever());
        drive(decoder, 8, accelerating);
        testsupport::Datagram d = legacyDatagram(accelerating(8));
        d.f32(0, 1.08f).f32(4 * 9, nan);
        EXPECT_TRUE(decoder.accept(d.data(), d.size()));
        Source::SourceOutput out;
        decoder.computeOutput(out);
        EXPECT_TRUE(out.hold);
        EXPECT_EQ(out.holdTime, 1.0f);
        if (out.valid) {
            EXPECT_TRUE(std::isfinite(out.trajectory.lengthSquared()));
        }
        EXPECT_FALSE(log->contains("Matrix error"));
    }
    // Field 7 (speed) is not used by the Dirt games.
    auto* log = testsupport::CapturingLogger::install();
    DirtPacketDecoder decoder(DirtGame::DirtRally, codemasterstest::carLever());
    drive(decoder, 4, accelerating);
    testsupport::Datagram unused = legacyDatagram(accelerating(4));
    unused.f32(0, 1.04f).f32(28, nan);
    EXPECT_TRUE(decoder.accept(unused.data(), unused.size()));

    Pose huge = accelerating(5);
    huge.time = 1.05f;
    huge.lateral = {3e38f, 3e38f, 3e38f};
    huge.forward = {3e38f, -3e38f, 3e38f};
    EXPECT_FALSE(tick(decoder, huge).valid);
    EXPECT_TRUE(log->contains("WARNING - Matrix error        (Source::CodeMasters::DirtRallySourceDevice::getOutput:"));

    // Velocities near the top of the float range overflow the filter's sums.
    bool corrupt = false;
    for (int i = 0; i < 12; ++i) {
        Pose fast = accelerating(6 + i);
        fast.time = 1.06f + 0.01f * i;
        fast.velocity = {0, 0, 3e38f};
        const auto out = tick(decoder, fast);
        corrupt = corrupt || !out.valid;
        if (out.valid) {
            EXPECT_TRUE(std::isfinite(out.trajectory.lengthSquared())) << i;
        }
    }
    EXPECT_TRUE(corrupt);
    EXPECT_TRUE(log->contains("WARNING - Trajectory force corrupt"));
}
