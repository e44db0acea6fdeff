#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sources/codemasters/F1MotionPacketDecoder.h"
#include "sources/codemasters/F1PacketDecoder.h"
#include "tests/sources/codemasters/CodeMastersDatagrams.h"
#include "tests/support/CapturingLogger.h"

using codemasterstest::f1_2021;
using codemasterstest::f1_2023;
using codemasterstest::legacyDatagram;
using codemasterstest::motionDatagram;
using codemasterstest::Pose;
using Source::CodeMasters::F1MotionPacketDecoder;
using Source::CodeMasters::F1PacketDecoder;
using Source::CodeMasters::MotionPacketLayout;

namespace {

constexpr float g = 9.81f;

template <typename Decoder>
bool feed(Decoder& decoder, const testsupport::Datagram& d) {
    return decoder.accept(d.data(), d.size());
}

template <typename Decoder>
Source::SourceOutput tick(Decoder& decoder, std::initializer_list<testsupport::Datagram> datagrams) {
    for (const auto& d : datagrams)
        feed(decoder, d);
    Source::SourceOutput output;
    decoder.computeOutput(output);
    return output;
}

Pose at(float time, float vz, float z = 0.0f) {
    Pose p;
    p.time = time;
    p.velocity = {0, 0, vz};
    p.position = {0, 0, z};
    p.speed = vz;
    return p;
}

void expectVector(const core::matrix::GPVector3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST(F1PacketDecoderTest, FirstDatagramPrimesAndTheSecondGivesTheTrajectory) {
    testsupport::CapturingLogger::install();
    F1PacketDecoder decoder(codemasterstest::carLever());
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(10.0f, 10))}).valid);
    // Accelerating along the car's forward axis by 20 m/s² presses back: -20 / 9.81 in y.
    const Source::SourceOutput out = tick(decoder, {legacyDatagram(at(10.1f, 12, 1.1f))});
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectVector(out.trajectory, 0, -20.0f / g, 0, 2e-3f);
    expectVector(out.attitude, 0, 0, 0);
    expectVector(out.fx, 0, 0, 0);
    expectVector(out.handling, 0, 0, 0);
}

TEST(F1PacketDecoderTest, ShortDatagramsAreDroppedAndTheFirst152BytesAreEnough) {
    F1PacketDecoder decoder(codemasterstest::carLever());
    EXPECT_FALSE(feed(decoder, legacyDatagram(at(1.0f, 0), 151)));
    EXPECT_FALSE(feed(decoder, legacyDatagram(at(1.0f, 0), 0)));
    EXPECT_TRUE(feed(decoder, legacyDatagram(at(1.0f, 0), 152)));
    EXPECT_TRUE(feed(decoder, legacyDatagram(at(1.1f, 0), 264)));
    Source::SourceOutput out;
    decoder.computeOutput(out);
    EXPECT_TRUE(out.valid);
}

TEST(F1PacketDecoderTest, ARepeatedTimeReplacesTheCurrentRecordOnly) {
    testsupport::CapturingLogger::install();
    F1PacketDecoder decoder(codemasterstest::carLever());
    tick(decoder, {legacyDatagram(at(5.0f, 10))});
    // The second datagram of 5.1 s replaces the first one; dt stays 0.1 s against 5.0 s.
    const auto out = tick(decoder, {legacyDatagram(at(5.1f, 30)), legacyDatagram(at(5.1f, 11))});
    ASSERT_TRUE(out.valid);
    expectVector(out.trajectory, 0, -10.0f / g, 0, 2e-3f);
    // A tick whose only datagram repeats the time again keeps the same pair.
    const auto again = tick(decoder, {legacyDatagram(at(5.1f, 12))});
    ASSERT_TRUE(again.valid);
    expectVector(again.trajectory, 0, -20.0f / g, 0, 2e-3f);
}

TEST(F1PacketDecoderTest, ZeroTimeAndNonPositiveStepsGiveNoRecord) {
    testsupport::CapturingLogger::install();
    F1PacketDecoder decoder(codemasterstest::carLever());
    tick(decoder, {legacyDatagram(at(5.0f, 10))});
    Source::SourceOutput out = tick(decoder, {legacyDatagram(at(5.1f, 10))});
    ASSERT_TRUE(out.valid);
    out.hold = true;  // what an earlier tick asked for is not carried on
    out.holdTime = 1.0f;
    decoder.accept(legacyDatagram(at(0.0f, 10)).data(), 264);
    decoder.computeOutput(out);
    EXPECT_FALSE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_EQ(out.holdTime, 0.0f);
    // Time running backwards: dt below zero.
    tick(decoder, {legacyDatagram(at(7.0f, 10))});
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(6.0f, 10))}).valid);
}

TEST(F1PacketDecoderTest, TimeAndPositionJumpsHoldForASecondAndAreLogged) {
    struct Case {
        float dt, step;
        bool hold;
        const char* warning;
    } cases[] = {
        {0.1f, 1.0f, false, nullptr},
        {0.2f, 1.0f, true, "Delta time discontinuity"},
        {0.1f, 11.0f, true, "Position discontinuity"},
        {0.1f, 9.5f, false, nullptr},
    };
    for (const Case& c : cases) {
        auto* log = testsupport::CapturingLogger::install();
        F1PacketDecoder decoder(codemasterstest::carLever());
        tick(decoder, {legacyDatagram(at(3.0f, 10))});
        const auto out = tick(decoder, {legacyDatagram(at(3.0f + c.dt, 10, c.step))});
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, c.hold) << c.dt << " " << c.step;
        EXPECT_EQ(out.holdTime, c.hold ? 1.0f : 0.0f);
        if (c.warning) {
            EXPECT_TRUE(log->contains(std::string("WARNING - ") + c.warning +
                                      "        (Source::CodeMasters::F1SourceDevice::getOutput:"))
                << log->text();
        } else {
            EXPECT_EQ(log->text(), "");
        }
    }
}

TEST(F1PacketDecoderTest, FrameArithmeticGivesTheAttitude) {
    F1PacketDecoder decoder(codemasterstest::carLever());
    Pose p = at(1.0f, 0);
    p.lateral = {1, 0, 0};  // upside down: up is -y
    tick(decoder, {legacyDatagram(p)});
    p.time = 1.1f;
    const auto out = tick(decoder, {legacyDatagram(p)});
    ASSERT_TRUE(out.valid);
    expectVector(out.attitude, 0, 0, 2);
    // Pitched nose up by 30 degrees: gravity pulls back along the car.
    Pose pitched = at(1.2f, 0);
    pitched.forward = {0, 0.5f, 0.8660254f};
    const auto nose = tick(decoder, {legacyDatagram(pitched)});
    ASSERT_TRUE(nose.valid);
    expectVector(nose.attitude, 0, -0.5f, 1.0f - 0.8660254f);
}

TEST(F1PacketDecoderTest, HandlingFollowsTheRotationAccelerationAboveOneMetrePerSecond) {
    // Yaw rates of 0.1 and then 0.3 rad/s over 0.1 s steps: 2 rad/s² about the car's up axis.
    const float yaw[] = {0.0f, 0.01f, 0.04f};
    for (float speed : {20.0f, 0.5f}) {
        testsupport::CapturingLogger::install();
        F1PacketDecoder decoder(codemasterstest::carLever());
        Source::SourceOutput out;
        for (int i = 0; i < 3; ++i) {
            Pose p = at(1.0f + 0.1f * i, 0);
            p.speed = speed;
            p.yawed(yaw[i]);
            out = tick(decoder, {legacyDatagram(p)});
        }
        ASSERT_TRUE(out.valid);
        // lever (0, 0.9, 0.45) x (0, 0, 2) = (1.8, 0, 0), in G.
        if (speed > 1.0f)
            expectVector(out.handling, 1.8f / g, 0, 0, 2e-3f);
        else
            expectVector(out.handling, 0, 0, 0, 0);
        EXPECT_FALSE(out.hold);
    }
}

TEST(F1PacketDecoderTest, AViolentRotationHoldsHalfASecondAndRestartsTheRates) {
    testsupport::CapturingLogger::install();
    F1PacketDecoder decoder(codemasterstest::carLever());
    // From 0.01 to about 30 rad/s within 10 ms.
    const float yaw[] = {0.0f, 0.0001f, 0.3001f, 0.3002f, 0.3003f};
    Source::SourceOutput out[5];
    for (int i = 0; i < 5; ++i) {
        Pose p = at(1.0f + 0.01f * i, 0);
        p.speed = 30;
        p.yawed(yaw[i]);
        out[i] = tick(decoder, {legacyDatagram(p)});
    }
    ASSERT_TRUE(out[2].valid);
    EXPECT_TRUE(out[2].hold);
    EXPECT_EQ(out[2].holdTime, 0.5f);
    // The rate history starts again: no previous rate on the next tick, so no handling.
    EXPECT_FALSE(out[3].hold);
    expectVector(out[3].handling, 0, 0, 0, 0);
    EXPECT_TRUE(out[4].valid);
}

// A value that is not a number is taken in: the tick that meets it names the force it
// spoils and gives no record, and the next tick pairs with it.
TEST(F1PacketDecoderTest, ValuesThatAreNotNumbersAreReported) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string location = "        (Source::CodeMasters::F1SourceDevice::getOutput:";
    auto* log = testsupport::CapturingLogger::install();
    F1PacketDecoder decoder(codemasterstest::carLever());
    tick(decoder, {legacyDatagram(at(2.0f, 10))});
    // A velocity that is not a number spoils the trajectory; the hold of the long step
    // asked for earlier in the tick stays.
    auto out = tick(decoder, {legacyDatagram(at(2.5f, nan))});
    EXPECT_FALSE(out.valid);
    EXPECT_TRUE(out.hold);
    EXPECT_TRUE(log->contains("WARNING - Trajectory force corrupt" + location)) << log->text();
    // The next record pairs with that one, whose velocity is not a number either.
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(2.51f, 10))}).valid);
    ASSERT_TRUE(tick(decoder, {legacyDatagram(at(2.52f, 10))}).valid);
    // An infinite axis spoils the frame.
    Pose bad = at(2.53f, 10);
    bad.lateral.y = inf;
    EXPECT_FALSE(tick(decoder, {legacyDatagram(bad)}).valid);
    EXPECT_TRUE(log->contains("WARNING - Matrix error" + location)) << log->text();
    // Moving at speed, the rate after the spoilt frame is not a number: the handling.
    tick(decoder, {legacyDatagram(at(2.54f, 10))});
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(2.55f, 10))}).valid);
    EXPECT_TRUE(log->contains("WARNING - Handling force corrupt" + location)) << log->text();
    // A time that is not a number gives no record.
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(nan, 10))}).valid);

    // Finite values whose products overflow make an unusable frame.
    Pose huge = at(2.3f, 12);
    huge.lateral = {3e38f, 3e38f, 3e38f};
    huge.forward = {3e38f, -3e38f, 3e38f};
    const auto overflow = tick(decoder, {legacyDatagram(huge)});
    EXPECT_FALSE(overflow.valid);
    EXPECT_TRUE(log->contains("WARNING - Matrix error"));
    // Velocities whose difference overflows make a corrupt trajectory.
    tick(decoder, {legacyDatagram(at(2.4f, 3e38f))});
    const auto corrupt = tick(decoder, {legacyDatagram(at(2.5f, -3e38f))});
    EXPECT_FALSE(corrupt.valid);
    EXPECT_TRUE(log->contains("WARNING - Trajectory force corrupt"));
}

TEST(F1PacketDecoderTest, ResetStartsANewHistory) {
    F1PacketDecoder decoder(codemasterstest::carLever());
    tick(decoder, {legacyDatagram(at(1.0f, 10))});
    tick(decoder, {legacyDatagram(at(1.1f, 10))});
    decoder.reset();
    EXPECT_FALSE(tick(decoder, {legacyDatagram(at(1.2f, 10))}).valid);
    EXPECT_TRUE(tick(decoder, {legacyDatagram(at(1.3f, 10))}).valid);
}

TEST(F1MotionPacketDecoderTest, AcceptsOnlyMotionPacketsOfItsFormats) {
    testsupport::CapturingLogger::install();
    const Pose p = at(1.0f, 0);
    struct Case {
        const MotionPacketLayout& layout;
        testsupport::Datagram datagram;
        bool accepted;
    } cases[] = {
        {MotionPacketLayout::f12020, motionDatagram(f1_2021, p), true},
        {MotionPacketLayout::f12020, motionDatagram({1464, 5, 14, 22, 24, 2020}, p), true},
        {MotionPacketLayout::f12020, motionDatagram({1464, 5, 14, 22, 24, 2022}, p), true},
        {MotionPacketLayout::f12020, motionDatagram({1464, 5, 14, 22, 24, 2019}, p), false},
        {MotionPacketLayout::f12020, motionDatagram({1464, 5, 14, 22, 24, 2023}, p), false},
        {MotionPacketLayout::f12020, motionDatagram(f1_2021, p, 3, 1463), false},
        {MotionPacketLayout::f12020, motionDatagram(f1_2021, p, 3, 2000), true},
        {MotionPacketLayout::f12023, motionDatagram(f1_2023, p), true},
        {MotionPacketLayout::f12023, motionDatagram(f1_2023, p, 3, 1348), false},
        {MotionPacketLayout::f12023, motionDatagram(f1_2021, p), false},
        // The player car index must name one of the 22 entries (255 while spectating).
        {MotionPacketLayout::f12020, motionDatagram(f1_2021, p, 21), true},
        {MotionPacketLayout::f12020, motionDatagram(f1_2021, p, 22), false},
        {MotionPacketLayout::f12023, motionDatagram(f1_2023, p, 255), false},
    };
    for (const Case& c : cases) {
        F1MotionPacketDecoder decoder(c.layout, codemasterstest::carLever());
        EXPECT_EQ(decoder.accept(c.datagram.data(), c.datagram.size()), c.accepted)
            << c.layout.minimumLength << " " << c.datagram.size() << " "
            << c.datagram.bytes[0] + 256 * c.datagram.bytes[1];
    }
    // A lap-data packet (id 2) is dropped whatever its length.
    for (std::size_t size : {1464u, 2000u, 843u}) {
        testsupport::Datagram lap = motionDatagram(f1_2021, p, 3, size);
        lap.u8(5, 2);
        F1MotionPacketDecoder decoder(MotionPacketLayout::f12020, codemasterstest::carLever());
        EXPECT_FALSE(decoder.accept(lap.data(), lap.size()));
    }
}

TEST(F1MotionPacketDecoderTest, ThePlayersCarGivesTheOutputOfBothGames) {
    for (const auto* game : {&f1_2021, &f1_2023}) {
        const MotionPacketLayout& layout =
            game->format == 2023 ? MotionPacketLayout::f12023 : MotionPacketLayout::f12020;
        auto* log = testsupport::CapturingLogger::install();
        F1MotionPacketDecoder decoder(layout, codemasterstest::carLever());
        EXPECT_FALSE(tick(decoder, {motionDatagram(*game, at(20.0f, 10), 7)}).valid);
        Pose p = at(20.1f, 12, 1.2f);
        p.velocity.x = -1.0f;  // 10 m/s² towards world -x: to the car's right
        const auto out = tick(decoder, {motionDatagram(*game, p, 7)});
        ASSERT_TRUE(out.valid) << game->format;
        expectVector(out.trajectory, -10.0f / g, -20.0f / g, 0, 2e-3f);
        expectVector(out.attitude, 0, 0, 0, 1e-4f);
        expectVector(out.fx, 0, 0, 0, 0);
        EXPECT_FALSE(out.hold);
        const std::string text = log->text();
        EXPECT_NE(text.find("WARNING - Session Time: 20        (" + std::string(layout.location)), std::string::npos)
            << text;
        EXPECT_NE(text.find("WARNING - Session Time: 20.1"), std::string::npos);
        EXPECT_NE(text.find("WARNING - DT: 0.1"), std::string::npos);
    }
}

TEST(F1MotionPacketDecoderTest, ARepeatedSessionTimeIsNotLoggedAndKeepsTheStep) {
    auto* log = testsupport::CapturingLogger::install();
    F1MotionPacketDecoder decoder(MotionPacketLayout::f12020, codemasterstest::carLever());
    tick(decoder, {motionDatagram(f1_2021, at(8.0f, 10))});
    tick(decoder, {motionDatagram(f1_2021, at(8.25f, 10))});
    const std::size_t sessionLines = log->lines().size();
    const auto out = tick(decoder, {motionDatagram(f1_2021, at(8.25f, 15))});
    ASSERT_TRUE(out.valid);
    expectVector(out.trajectory, 0, -20.0f / g, 0, 2e-3f);  // still against 8.0 s
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), sessionLines + 2);  // "DT: 0.25" and the discontinuity, no session time
    EXPECT_NE(lines[sessionLines].find("DT: 0.25"), std::string::npos);
    EXPECT_NE(lines[sessionLines + 1].find("Delta time discontinuity"), std::string::npos);
    EXPECT_TRUE(out.hold);
}

TEST(F1MotionPacketDecoderTest, BackwardsTimeIsLoggedAndGivesNoRecord) {
    auto* log = testsupport::CapturingLogger::install();
    F1MotionPacketDecoder decoder(MotionPacketLayout::f12023, codemasterstest::carLever());
    tick(decoder, {motionDatagram(f1_2023, at(8.0f, 10))});
    Source::SourceOutput out;
    out.hold = true;
    feed(decoder, motionDatagram(f1_2023, at(7.5f, 10)));
    decoder.computeOutput(out);
    EXPECT_FALSE(out.valid);
    EXPECT_FALSE(out.hold);  // the motion packets begin the output before the time test
    EXPECT_TRUE(log->contains("WARNING - Negative DT: -0.5"));
}

TEST(F1MotionPacketDecoderTest, NoHandlingBelowOneMetrePerSecond) {
    const float yaw[] = {0.0f, 0.01f, 0.04f};
    for (float vz : {0.8f, 1.2f}) {
        testsupport::CapturingLogger::install();
        F1MotionPacketDecoder decoder(MotionPacketLayout::f12020, codemasterstest::carLever());
        Source::SourceOutput out;
        for (int i = 0; i < 3; ++i) {
            Pose p = at(1.0f + 0.1f * i, vz);
            p.yawed(yaw[i]);
            out = tick(decoder, {motionDatagram(f1_2021, p)});
        }
        ASSERT_TRUE(out.valid);
        // The directions travel as 16-bit fractions: a looser tolerance.
        if (vz > 1.0f)
            expectVector(out.handling, 1.8f / g, 0, 0, 1e-2f);
        else
            expectVector(out.handling, 0, 0, 0, 0);
    }
}

TEST(F1MotionPacketDecoderTest, NonFiniteValuesOfThePlayersCarAreDropped) {
    testsupport::CapturingLogger::install();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    F1MotionPacketDecoder decoder(MotionPacketLayout::f12020, codemasterstest::carLever());
    EXPECT_FALSE(feed(decoder, motionDatagram(f1_2021, at(nan, 10))));
    EXPECT_FALSE(feed(decoder, motionDatagram(f1_2021, at(1.0f, nan))));
    // Another car's values do not matter.
    testsupport::Datagram other = motionDatagram(f1_2021, at(1.0f, 10), 3);
    other.f32(24 + 60 * 5 + 12, nan);
    EXPECT_TRUE(feed(decoder, other));
    // A player index that changes to a car whose previous entry was not finite.
    EXPECT_FALSE(tick(decoder, {}).valid);
    testsupport::Datagram moved = motionDatagram(f1_2021, at(1.1f, 10), 5);
    EXPECT_TRUE(feed(decoder, moved));
    Source::SourceOutput out;
    decoder.computeOutput(out);
    EXPECT_FALSE(out.valid);
}
