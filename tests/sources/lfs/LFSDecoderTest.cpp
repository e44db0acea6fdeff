#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "sources/lfs/LFSDecoder.h"
#include "tests/sources/lfs/LFSDatagrams.h"

using core::matrix::GPVector3;
using lfstest::Motion;
using lfstest::outSim;
using Source::LFS::LFSDecoder;

namespace {

constexpr float perG = 0.101936795f;
const GPVector3 lever(0.0f, 0.9f, 0.45f);

// One tick in which the given datagrams arrived, in order.
Source::SourceOutput tick(LFSDecoder& decoder, const std::vector<testsupport::Datagram>& datagrams,
                          Source::SourceOutput output = Source::SourceOutput()) {
    for (const auto& d : datagrams)
        decoder.accept(d.data(), d.size());
    decoder.computeOutput(output);
    return output;
}

Source::SourceOutput tick(LFSDecoder& decoder, const Motion& m) {
    return tick(decoder, {outSim(m)});
}

Motion at(std::uint32_t time, float vx = 0.0f) {
    Motion m;
    m.time = time;
    m.velocity = GPVector3(vx, 0.0f, 0.0f);
    return m;
}

}  // namespace

TEST(LFSDecoderTest, TwoDatagramsMakeTheOutputByFiniteDifferences) {
    LFSDecoder decoder(lever);
    Motion first = at(1000, 20.0f);
    EXPECT_FALSE(tick(decoder, first).valid);  // primes the history

    // 10 ms later: 0.1 m/s slower along x and yawing up by 0.05 rad/s, level.
    Motion second = at(1010, 19.9f);
    second.angularVelocity = GPVector3(0.0f, 0.0f, 0.05f);
    const auto out = tick(decoder, second);
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_NEAR(out.trajectory.x, 10.0f * perG, 1e-3f);
    EXPECT_NEAR(out.trajectory.y, 0.0f, 1e-6f);
    // d(omega)/dt = (0, 0, 5): r x (dw/dt) / g with r = (0, 0.9, 0.45).
    EXPECT_NEAR(out.handling.x, 0.9f * 5.0f * perG, 1e-4f);
    EXPECT_NEAR(out.handling.y, 0.0f, 1e-6f);
    EXPECT_EQ(out.attitude.lengthSquared(), 0.0f);
    EXPECT_EQ(out.fx.lengthSquared(), 0.0f);
}

TEST(LFSDecoderTest, TheTimeStepIsAnUnsignedMillisecondDifference) {
    struct Case {
        std::uint32_t from, to;
        float dt;
    } cases[] = {
        {1000, 1010, 0.010f},
        {UINT32_MAX - 295, 200, 0.496f},  // across the wrap of the counter
        {5, 1005, 1.0f},
    };
    for (const Case& c : cases) {
        LFSDecoder decoder(lever);
        tick(decoder, at(c.from, 0.0f));
        // A fixed change of velocity shows the step: trajectory.x = 1 m/s / dt, in G.
        const auto out = tick(decoder, at(c.to, -1.0f));
        ASSERT_TRUE(out.valid) << c.to;
        EXPECT_NEAR(out.trajectory.x, 1.0f / c.dt * perG, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(LFSDecoderTest, PositionJumpsHoldForOneSecondWithoutOverflowing) {
    struct Case {
        std::int32_t from, to;
        bool hold;
    } cases[] = {
        {0, static_cast<std::int32_t>(10.5 * 65536), true},
        {0, static_cast<std::int32_t>(9.9 * 65536), false},
        {INT32_MAX, INT32_MIN, true},  // a difference beyond 32 bits
        {INT32_MIN, INT32_MAX, true},
        {INT32_MAX, INT32_MAX - 65536, false},
    };
    for (const Case& c : cases) {
        LFSDecoder decoder(lever);
        Motion m = at(1000);
        m.position[1] = c.from;
        tick(decoder, m);
        m.time = 1010;
        m.position[1] = c.to;
        const auto out = tick(decoder, m);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, c.hold) << c.from << " -> " << c.to;
        EXPECT_EQ(out.holdTime, c.hold ? 1.0f : 0.0f);
    }
}

TEST(LFSDecoderTest, ARepeatedTimeGivesNoRecordAndKeepsTheHistory) {
    LFSDecoder decoder(lever);
    tick(decoder, at(1000, 0.0f));
    tick(decoder, at(1010, 0.0f));
    Source::SourceOutput previous = tick(decoder, at(1020, -0.1f));
    ASSERT_TRUE(previous.valid);
    const auto repeated = tick(decoder, {outSim(at(1020, -5.0f))}, previous);
    EXPECT_FALSE(repeated.valid);
    EXPECT_FALSE(repeated.hold);
    EXPECT_EQ(repeated.trajectory.x, previous.trajectory.x);  // vectors left as they were
    // The next datagram pairs with the record of 1020 ms, not with the repeat.
    const auto next = tick(decoder, at(1030, -0.2f));
    ASSERT_TRUE(next.valid);
    EXPECT_NEAR(next.trajectory.x, 10.0f * perG, 1e-3f);
}

TEST(LFSDecoderTest, OfSeveralDatagramsInATickOnlyTheLastAdvancesTheHistory) {
    LFSDecoder decoder(lever);
    tick(decoder, at(1000, 0.0f));
    const auto out = tick(decoder, {outSim(at(1010, -50.0f)), outSim(at(1020, -70.0f)), outSim(at(1030, -0.3f))});
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 0.3f / 0.03f * perG, 1e-3f);
    // Nothing arrived in the next tick.
    EXPECT_FALSE(tick(decoder, std::vector<testsupport::Datagram>()).valid);
}

TEST(LFSDecoderTest, AShortDatagramReadsZeroBeyondItsLength) {
    LFSDecoder decoder(lever);
    Motion full = at(1000, 5.0f);
    full.position[0] = 20 * 65536;
    tick(decoder, full);
    // 20 bytes: time, angular velocity and heading only. Velocity and position read as 0,
    // not as what the full datagram left behind.
    testsupport::Datagram shortOne = outSim(at(1010, 99.0f));
    shortOne.bytes.resize(20);
    const auto out = tick(decoder, {shortOne});
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 5.0f / 0.01f * perG, 1e-2f);
    EXPECT_TRUE(out.hold);  // 20 m back to the origin
    // A datagram of one byte counts too, and its time reads as that byte.
    const std::uint8_t one[1] = {0x42};
    EXPECT_TRUE(decoder.accept(one, 1));
}

TEST(LFSDecoderTest, EmptyLongAndNonFiniteDatagramsAreDropped) {
    LFSDecoder decoder(lever);
    EXPECT_FALSE(decoder.accept(nullptr, 0));
    testsupport::Datagram longOne(69);
    EXPECT_FALSE(decoder.accept(longOne.data(), longOne.size()));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t offset : {4, 8, 12, 16, 20, 24, 40, 44, 48}) {
        for (float bad : {inf, nan}) {
            testsupport::Datagram d = outSim(at(1000));
            d.f32(offset, bad);
            EXPECT_FALSE(decoder.accept(d.data(), d.size())) << offset;
        }
    }
    // The acceleration is not used: a non-finite one does not matter.
    testsupport::Datagram d = outSim(at(1000));
    d.f32(28, nan);
    EXPECT_TRUE(decoder.accept(d.data(), d.size()));
}

TEST(LFSDecoderTest, AttitudeIsTheTiltOfGravity) {
    struct Case {
        float heading, pitch, roll;
        GPVector3 attitude;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, GPVector3(0, 0, 0)},
        {1.0f, 0.0f, 0.0f, GPVector3(0, 0, 0)},  // heading alone tilts nothing
        {0.0f, 0.3f, 0.0f, GPVector3(0, -std::sin(0.3f), 1 - std::cos(0.3f))},
        {0.0f, 0.0f, -0.4f, GPVector3(std::sin(-0.4f), 0, 1 - std::cos(0.4f))},
        {2.0f, 0.2f, 0.5f,
         GPVector3(std::cos(0.2f) * std::sin(0.5f), -std::sin(0.2f), 1 - std::cos(0.2f) * std::cos(0.5f))},
    };
    for (const Case& c : cases) {
        LFSDecoder decoder(lever);
        Motion m = at(1000);
        m.heading = c.heading;
        m.pitch = c.pitch;
        m.roll = c.roll;
        tick(decoder, m);
        m.time = 1010;
        const auto out = tick(decoder, m);
        ASSERT_TRUE(out.valid);
        EXPECT_NEAR(out.attitude.x, c.attitude.x, 1e-6f);
        EXPECT_NEAR(out.attitude.y, c.attitude.y, 1e-6f);
        EXPECT_NEAR(out.attitude.z, c.attitude.z, 1e-6f);
    }
}

TEST(LFSDecoderTest, VelocitiesThatOverflowGiveNoRecord) {
    LFSDecoder decoder(lever);
    tick(decoder, at(1000, -3e38f));
    Source::SourceOutput before;
    before.trajectory = GPVector3(1, 2, 3);
    const auto out = tick(decoder, {outSim(at(1001, 3e38f))}, before);
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.trajectory.y, 2.0f);
}

TEST(LFSDecoderTest, ResetStartsANewHistory) {
    LFSDecoder decoder(lever);
    tick(decoder, at(1000));
    ASSERT_TRUE(tick(decoder, at(1010)).valid);
    decoder.reset();
    EXPECT_FALSE(tick(decoder, at(1020)).valid);
    EXPECT_TRUE(tick(decoder, at(1030)).valid);
}
