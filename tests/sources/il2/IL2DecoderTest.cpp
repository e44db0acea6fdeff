#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/effects/FXAircraft.h"
#include "sources/il2/IL2Decoder.h"
#include "tests/engine/effects/ScriptedDraws.h"
#include "tests/sources/udp/Datagram.h"

using core::matrix::GPVector3;
using Source::IL2::IL2Decoder;

namespace {

constexpr float perG = 0.101936795f;
const GPVector3 lever(0.0f, 0.97f, 0.25f);

struct Motion {
    std::uint32_t tick = 100;  // 1/50 s
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    GPVector3 acceleration;
};

testsupport::Datagram motion(const Motion& m) {
    testsupport::Datagram d(44);
    d.u32(0, 0x494C0100).u32(4, m.tick).f32(8, m.yaw).f32(12, m.pitch).f32(16, m.roll);
    d.f32(20, 7.0f).f32(24, 8.0f).f32(28, 9.0f);  // spin, not used
    d.f32(32, m.acceleration.x).f32(36, m.acceleration.y).f32(40, m.acceleration.z);
    return d;
}

Source::SourceOutput tick(IL2Decoder& decoder, const std::vector<testsupport::Datagram>& datagrams,
                          Source::SourceOutput output = Source::SourceOutput()) {
    for (const auto& d : datagrams)
        decoder.accept(d.data(), d.size());
    decoder.computeOutput(output);
    return output;
}

Source::SourceOutput tick(IL2Decoder& decoder, const Motion& m) {
    return tick(decoder, {motion(m)});
}

Motion at(std::uint32_t t) {
    Motion m;
    m.tick = t;
    return m;
}

void expectNear(const GPVector3& actual, const GPVector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(IL2DecoderTest, TrajectoryIsTheAccelerationAsSentPlusTheTiltOfGravity) {
    struct Case {
        float pitch, roll;
        GPVector3 acceleration;
        GPVector3 trajectory;
    } cases[] = {
        {0.0f, 0.0f, GPVector3(), GPVector3()},  // level and unaccelerated
        {0.0f, 0.0f, GPVector3(1.0f, 2.0f, 3.0f), GPVector3(2.0f * perG, -1.0f * perG, -3.0f * perG)},
        {0.3f, 0.0f, GPVector3(), GPVector3(0.0f, std::sin(0.3f), 1.0f - std::cos(0.3f))},
        {0.2f, -0.5f, GPVector3(),
         GPVector3(std::cos(0.2f) * std::sin(-0.5f), std::sin(0.2f), 1.0f - std::cos(0.2f) * std::cos(0.5f))},
    };
    for (const Case& c : cases) {
        IL2Decoder decoder(lever);
        Motion m = at(100);
        m.pitch = c.pitch;
        m.roll = c.roll;
        m.yaw = 1.0f;  // yaw tilts nothing
        m.acceleration = c.acceleration;
        EXPECT_FALSE(tick(decoder, m).valid);  // primes the history
        m.tick = 101;
        const auto out = tick(decoder, m);
        ASSERT_TRUE(out.valid);
        expectNear(out.trajectory, c.trajectory, 1e-6f);
        EXPECT_EQ(out.attitude.lengthSquared(), 0.0f);
    }
}

TEST(IL2DecoderTest, HandlingComesFromTheFilteredAngles) {
    // Yaw accelerating at 2 rad/s²: once the filter's ring is fresh, handling = r x a / g.
    IL2Decoder decoder(lever);
    Source::SourceOutput out;
    for (std::uint32_t i = 0; i < 12; ++i) {
        Motion m = at(100 + i);
        const float t = 0.02f * static_cast<float>(i);
        m.yaw = t * t;
        out = tick(decoder, m);
    }
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectNear(out.handling, GPVector3(0.97f * 2.0f * perG, 0.0f, 0.0f), 2e-3f);
}

TEST(IL2DecoderTest, TimeGapsAndJumpsHold) {
    IL2Decoder decoder(lever);
    for (std::uint32_t i = 0; i < 10; ++i)
        tick(decoder, at(100 + i));
    ASSERT_FALSE(tick(decoder, at(109)).valid);  // the same tick again
    const auto settled = tick(decoder, at(110));
    ASSERT_TRUE(settled.valid);
    ASSERT_FALSE(settled.hold);

    // Six ticks of 1/50 s missing: more than the filter's 0.1 s gap.
    const auto gap = tick(decoder, at(116));
    ASSERT_TRUE(gap.valid);
    EXPECT_TRUE(gap.hold);
    EXPECT_EQ(gap.holdTime, 1.0f);
    EXPECT_EQ(gap.handling.lengthSquared(), 0.0f);

    // The hold lasts until the filter's ring is fresh again.
    Source::SourceOutput after;
    for (std::uint32_t i = 117; i < 126; ++i)
        after = tick(decoder, at(i));
    ASSERT_FALSE(after.hold);
    Motion jumped = at(126);
    jumped.pitch = 1.0f;  // more than the filter's jump of 0.5 in one step
    const auto jump = tick(decoder, jumped);
    EXPECT_TRUE(jump.hold);
    EXPECT_EQ(jump.holdTime, 2.0f);
}

TEST(IL2DecoderTest, ARollAcrossTheHalfTurnIsUnwrapped) {
    IL2Decoder decoder(lever);
    Source::SourceOutput out;
    // Rolling at 4 rad/s through pi: the raw angle wraps from 3.1 to -3.1, the filter sees
    // steps of 0.08 rad and no jump.
    for (std::uint32_t i = 0; i < 14; ++i) {
        Motion m = at(100 + i);
        float roll = 2.66f + 0.08f * static_cast<float>(i);
        if (roll > 3.14159265f)
            roll -= 6.2831853f;
        m.roll = roll;
        out = tick(decoder, m);
        if (i > 8) {
            EXPECT_FALSE(out.hold) << i;
        }
    }
    EXPECT_NEAR(out.handling.lengthSquared(), 0.0f, 1e-4f);  // a steady rate
}

TEST(IL2DecoderTest, TheMagicDecidesWhichDatagramOfATickIsKept) {
    IL2Decoder decoder(lever);
    tick(decoder, at(100));
    Motion kept = at(101);
    kept.acceleration = GPVector3(0.0f, 9.81f, 0.0f);
    testsupport::Datagram other(40);  // no magic
    other.u32(4, 102);
    const auto out = tick(decoder, {motion(kept), other});
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 1.0f, 1e-6f);

    testsupport::Datagram longOne = motion(at(103));
    longOne.bytes.push_back(0);
    EXPECT_FALSE(decoder.accept(longOne.data(), longOne.size()));
    EXPECT_FALSE(decoder.accept(nullptr, 0));
}

TEST(IL2DecoderTest, AShortDatagramReadsZeroBeyondItsLength) {
    IL2Decoder decoder(lever);
    Motion full = at(100);
    full.acceleration = GPVector3(0.0f, 9.81f, 0.0f);
    full.pitch = 0.5f;
    tick(decoder, full);
    testsupport::Datagram shortOne = motion(at(101));
    shortOne.bytes.resize(8);  // magic and tick only
    const auto out = tick(decoder, {shortOne});
    ASSERT_TRUE(out.valid);
    expectNear(out.trajectory, GPVector3(), 1e-6f);
}

TEST(IL2DecoderTest, ExtremeAnglesReturnAtOnceAndStayFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    IL2Decoder decoder(lever);
    for (std::size_t offset : {8, 12, 16, 32, 36, 40}) {
        testsupport::Datagram d = motion(at(100));
        d.f32(offset, inf);
        EXPECT_FALSE(decoder.accept(d.data(), d.size())) << offset;
        d.f32(offset, std::numeric_limits<float>::quiet_NaN());
        EXPECT_FALSE(decoder.accept(d.data(), d.size())) << offset;
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
        Motion m = at(200 + i);
        m.roll = (i % 2) ? 1e30f : -1e30f;
        m.yaw = 3e38f;
        const auto out = tick(decoder, m);
        if (!out.valid)
            continue;
        EXPECT_TRUE(std::isfinite(out.trajectory.lengthSquared()));
        EXPECT_TRUE(std::isfinite(out.handling.lengthSquared()));
    }
}

TEST(IL2DecoderTest, TheEffectsRunWithFixedInputs) {
    ScriptedDraws draws({0.5f});  // every generator plays the same segments
    IL2Decoder decoder(lever);
    Source::FX::FXAircraft reference;
    tick(decoder, at(100));
    for (std::uint32_t i = 1; i < 5; ++i) {
        const auto out = tick(decoder, at(100 + i));
        reference.update(6000.0f, 200.0f, 1.0f, 2, 200.0f, 0.25f);
        ASSERT_TRUE(out.valid);
        expectNear(out.fx, reference.getFX(), 0.0f);
    }
    EXPECT_GT(reference.getFX().lengthSquared(), 0.0f);
}
