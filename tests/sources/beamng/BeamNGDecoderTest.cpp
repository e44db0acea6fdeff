#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "sources/beamng/BeamNGPacketDecoder.h"
#include "tests/support/FakeClock.h"
#include "tests/sources/beamng/BeamNGPackets.h"

using beamngtest::Motion;
using beamngtest::packet;
using Source::BeamNG::BeamNGPacketDecoder;

namespace {

constexpr float perG = 0.101936795f;
const core::matrix::GPVector3 carLever(0.0f, 0.9f, 0.45f);

// A decoder on a hand-driven clock, one tick every 10 ms.
struct Decoding {
    testsupport::FakeClock clock;  // before the decoder: its filter reads the counter when built
    BeamNGPacketDecoder decoder{carLever};
    Source::SourceOutput output;

    bool accept(const testsupport::Datagram& d) { return decoder.accept(d.data(), d.size()); }
    // One tick in which the given packets arrived.
    const Source::SourceOutput& tick(const std::vector<Motion>& packets) {
        clock.advanceSeconds(0.01);
        for (const Motion& m : packets)
            accept(packet(m));
        decoder.computeOutput(output);
        return output;
    }
    const Source::SourceOutput& tick(const Motion& m) { return tick(std::vector<Motion>{m}); }
};

}  // namespace

TEST(BeamNGPacketDecoderTest, OnlyTaggedPacketsOfAtLeast88BytesAreTaken) {
    Decoding run;
    EXPECT_TRUE(run.accept(packet(Motion())));
    EXPECT_TRUE(run.accept(packet(Motion(), 120)));  // a longer packet: its first 88 bytes
    EXPECT_FALSE(run.accept(packet(Motion(), 87)));
    for (int i = 0; i < 4; ++i) {
        testsupport::Datagram wrongTag = packet(Motion());
        wrongTag.u8(i, wrongTag.bytes[i] ^ 0x20);
        EXPECT_FALSE(run.accept(wrongTag)) << "tag byte " << i;
    }
}

TEST(BeamNGPacketDecoderTest, TheFirstPacketPrimesAndATickWithoutOneIsNotNew) {
    Decoding run;
    Motion m;
    m.acceleration = {0.0f, 9.81f, 0.0f};
    EXPECT_FALSE(run.tick(m).valid);
    const Source::SourceOutput& second = run.tick(m);
    ASSERT_TRUE(second.valid);
    EXPECT_NEAR(second.trajectory.y, -1.0f, 1e-6f);
    EXPECT_FALSE(second.hold);
    EXPECT_EQ(second.holdTime, 0.0f);

    const core::matrix::GPVector3 kept = second.trajectory;
    const Source::SourceOutput& silent = run.tick(std::vector<Motion>{});
    EXPECT_FALSE(silent.valid);
    EXPECT_FALSE(silent.hold);
    EXPECT_EQ(silent.trajectory.y, kept.y);  // the vectors are left as they were

    run.decoder.reset();  // a connect
    EXPECT_FALSE(run.tick(m).valid);
    EXPECT_TRUE(run.tick(m).valid);
}

TEST(BeamNGPacketDecoderTest, OfSeveralPacketsInATickTheLastAcceptedCountsAgainstTheLastTick) {
    Decoding run;
    run.tick(Motion());
    Motion farAway;
    farAway.position = {100.0f, 0.0f, 0.0f};
    farAway.acceleration = {9.81f, 0.0f, 0.0f};
    Motion newest;
    newest.position = {1.0f, 0.0f, 0.0f};
    newest.acceleration = {0.0f, 0.0f, 9.81f};
    run.tick({farAway, newest});
    run.accept(packet(Motion(), 87));  // not taken, so the newest stays
    // The jump is measured from the last tick's packet to the newest one: 1 m, no hold.
    ASSERT_TRUE(run.output.valid);
    EXPECT_FALSE(run.output.hold);
    EXPECT_NEAR(run.output.trajectory.x, 0.0f, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.z, -1.0f, 1e-6f);
}

TEST(BeamNGPacketDecoderTest, AMoveOfMoreThan20MetresHoldsTheForcesFor2Seconds) {
    struct Case {
        float x;
        bool hold;
    };
    for (const Case& c : {Case{20.0f, false}, Case{20.01f, true}, Case{-25.0f, true}}) {
        Decoding run;
        run.tick(Motion());
        Motion moved;
        moved.position = {c.x, 0.0f, 0.0f};
        const Source::SourceOutput& out = run.tick(moved);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, c.hold) << c.x;
        EXPECT_EQ(out.holdTime, c.hold ? 2.0f : 0.0f) << c.x;
    }
}

TEST(BeamNGPacketDecoderTest, LateralGIsBlendedWithTheSlipAngleAbove10MetresPerSecond) {
    struct Case {
        float ax;
        beamngtest::Vec velocity;
        float expected;
    };
    const Case cases[] = {
        {-1.962f, {5.0f, 15.0f, 0.0f}, 0.442857f},  // 0.2 G, slip angle 18.4 degrees
        {1.962f, {5.0f, 15.0f, 0.0f}, -0.139286f},  // -0.2 G against the slip: scaled down only
        {-1.962f, {5.0f, 5.0f, 0.0f}, 0.2f},        // 7 m/s: unchanged
        {0.0f, {5.0f, 15.0f, 0.0f}, 0.0f},          // no lateral G: nothing to blend
    };
    for (const Case& c : cases) {
        Decoding run;
        Motion m;
        m.velocity = c.velocity;
        m.acceleration = {c.ax, 0.0f, 0.0f};
        run.tick(m);
        const Source::SourceOutput& out = run.tick(m);
        ASSERT_TRUE(out.valid);
        EXPECT_NEAR(out.trajectory.x, c.expected, 1e-5f) << c.ax << " at vx " << c.velocity.x;
    }
}

TEST(BeamNGPacketDecoderTest, AttitudeIsTheTiltOfGravityFromRollAndPitch) {
    struct Case {
        float roll, pitch, yaw;
        float x, y, z;
    };
    const float p = 0.3f;
    const float r = -0.4f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f},  // heading alone tilts nothing
        {0.0f, p, 0.0f, 0.0f, -std::sin(p), 1.0f - std::cos(p)},
        {r, 0.0f, 0.0f, std::sin(r), 0.0f, 1.0f - std::cos(r)},
    };
    for (const Case& c : cases) {
        Decoding run;
        Motion m;
        m.roll = c.roll;
        m.pitch = c.pitch;
        m.yaw = c.yaw;
        run.tick(m);
        const Source::SourceOutput& out = run.tick(m);
        ASSERT_TRUE(out.valid);
        EXPECT_NEAR(out.attitude.x, c.x, 1e-5f) << c.roll << " " << c.pitch << " " << c.yaw;
        EXPECT_NEAR(out.attitude.y, c.y, 1e-5f) << c.roll << " " << c.pitch << " " << c.yaw;
        EXPECT_NEAR(out.attitude.z, c.z, 1e-5f) << c.roll << " " << c.pitch << " " << c.yaw;
    }
}

TEST(BeamNGPacketDecoderTest, HandlingIsTheRotationFeltAtTheDriverFromTheRates) {
    Decoding run;
    Motion m;
    m.yawRate = 1.0f;
    m.pitchRate = 0.5f;
    // A steady rotation: once the differentiator has filled its 20 samples, only 0.1 x rate is left.
    for (int i = 0; i < 25; ++i)
        run.tick(m);
    ASSERT_TRUE(run.output.valid);
    // rate vector (-pitch, -roll, yaw) = (-0.5, 0, 1), times 0.1, crossed with the lever.
    const core::matrix::GPVector3 expected = core::matrix::GPVector3(-0.05f, 0.0f, 0.1f).cross(carLever) * perG;
    EXPECT_NEAR(run.output.handling.x, expected.x, 1e-4f);
    EXPECT_NEAR(run.output.handling.y, expected.y, 1e-4f);
    EXPECT_NEAR(run.output.handling.z, expected.z, 1e-4f);
}

TEST(BeamNGPacketDecoderTest, RoadEffectsFollowTheSpeedWithTheEngineSilent) {
    // Standing still, neither the road nor the engine (which the packet does not carry) rumbles.
    Decoding standing;
    for (int i = 0; i < 5; ++i)
        standing.tick(Motion());
    ASSERT_TRUE(standing.output.valid);
    EXPECT_EQ(standing.output.fx.lengthSquared(), 0.0f);

    Decoding moving;
    Motion m;
    m.velocity = {0.0f, 30.0f, 40.0f};
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        moving.tick(m);
        largest = std::max(largest, moving.output.fx.length());
    }
    EXPECT_GT(largest, 0.0f);
}

TEST(BeamNGPacketDecoderTest, APacketWithANonFiniteFieldIsNoNewDataAndLeavesTheHistory) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        for (int field = 0; field < 5; ++field) {
            Decoding run;
            run.tick(Motion());
            Motion near;
            near.position = {5.0f, 0.0f, 0.0f};
            run.tick(near);
            Motion corrupt = near;
            switch (field) {
                case 0:
                    corrupt.position.y = bad;
                    break;
                case 1:
                    corrupt.velocity.x = bad;
                    break;
                case 2:
                    corrupt.acceleration.z = bad;
                    break;
                case 3:
                    corrupt.pitch = bad;
                    break;
                case 4:
                    corrupt.yawRate = bad;
                    break;
            }
            const Source::SourceOutput& out = run.tick(corrupt);
            EXPECT_FALSE(out.valid) << "field " << field;
            EXPECT_TRUE(std::isfinite(out.trajectory.lengthSquared()));
            // The packet before it is still the previous one: 26 m away from it is a jump.
            Motion far;
            far.position = {31.0f, 0.0f, 0.0f};
            const Source::SourceOutput& next = run.tick(far);
            ASSERT_TRUE(next.valid) << "field " << field;
            EXPECT_TRUE(next.hold) << "field " << field;
            EXPECT_TRUE(std::isfinite(next.handling.lengthSquared())) << "field " << field;
        }
    }
}
