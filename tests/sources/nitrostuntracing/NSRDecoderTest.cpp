#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sources/nitrostuntracing/NSRDatagramDecoder.h"
#include "tests/sources/nitrostuntracing/NSRDatagrams.h"

using nsrtest::datagram;
using nsrtest::Motion;
using Source::NitroStuntRacing::NSRDatagramDecoder;

namespace {

constexpr float perG = 0.101936795f;
const core::matrix::GPVector3 carLever(0.0f, 0.9f, 0.45f);
const float quarterTurn = 1.5707964f;

struct Decoding {
    NSRDatagramDecoder decoder{carLever};
    Source::SourceOutput output;

    bool accept(const testsupport::Datagram& d) { return decoder.accept(d.data(), d.size()); }
    const Source::SourceOutput& tick(const std::vector<testsupport::Datagram>& datagrams) {
        for (const testsupport::Datagram& d : datagrams)
            accept(d);
        decoder.computeOutput(output);
        return output;
    }
    const Source::SourceOutput& tick(const Motion& m) { return tick({datagram(m)}); }
    // Two datagrams in two ticks, the second one m; returns the second tick's output.
    const Source::SourceOutput& pair(const Motion& first, Motion m) {
        tick(first);
        m.stamp = first.stamp + 1;
        return tick(m);
    }
};

}  // namespace

TEST(NSRDatagramDecoderTest, DatagramsOf1To108BytesAreTaken) {
    Decoding run;
    EXPECT_TRUE(run.accept(datagram(Motion())));
    EXPECT_TRUE(run.accept(datagram(Motion(), 1)));
    testsupport::Datagram longer = datagram(Motion());
    longer.bytes.resize(109);
    EXPECT_FALSE(run.accept(longer));
}

TEST(NSRDatagramDecoderTest, TrajectoryIsTheGamesAcceleration) {
    Decoding run;
    Motion m;
    m.acceleration = {1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(run.tick(m).valid);  // primes
    m.stamp = 1;
    ASSERT_TRUE(run.tick(m).valid);
    EXPECT_NEAR(run.output.trajectory.x, 1.0f * perG, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.y, 2.0f * perG, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.z, -3.0f * perG, 1e-6f);
    EXPECT_EQ(run.output.fx.lengthSquared(), 0.0f);
    EXPECT_FALSE(run.output.hold);
}

TEST(NSRDatagramDecoderTest, ATeleportOfMoreThan10MetresHoldsFor1Second) {
    for (const float x : {10.0f, 10.01f}) {
        Decoding run;
        Motion moved;
        moved.position = {0.0f, x, 0.0f};
        const Source::SourceOutput& out = run.pair(Motion(), moved);
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, x > 10.0f) << x;
        EXPECT_EQ(out.holdTime, x > 10.0f ? 1.0f : 0.0f) << x;
    }
}

TEST(NSRDatagramDecoderTest, HandlingIsTheRotationRateAtTheLeverAbove10MetresPerSecond) {
    for (const float speed : {10.0f, 10.5f}) {
        Decoding run;
        Motion m;
        m.velocity = {0.0f, 0.0f, speed};
        m.rates = {0.5f, 1.0f, 2.0f};
        m.acceleration = {0.0f, 9.81f, 0.0f};
        m.tilt1 = 0.2f;
        const Source::SourceOutput& out = run.pair(m, m);
        ASSERT_TRUE(out.valid);
        const core::matrix::GPVector3 expected =
            speed > 10.0f ? core::matrix::GPVector3(-0.5f, -1.0f, 2.0f).cross(carLever) * perG
                          : core::matrix::GPVector3();
        EXPECT_NEAR(out.handling.x, expected.x, 1e-6f) << speed;
        EXPECT_NEAR(out.handling.y, expected.y, 1e-6f) << speed;
        EXPECT_NEAR(out.handling.z, expected.z, 1e-6f) << speed;
        EXPECT_NEAR(out.trajectory.y, 1.0f, 1e-6f) << speed;
        EXPECT_NEAR(out.attitude.y, -std::sin(0.2f), 1e-6f) << speed;
    }
}

TEST(NSRDatagramDecoderTest, AttitudeIsTheTiltOfGravityFromTheTwoAngles) {
    struct Case {
        float t1, t2;
        float x, y, z;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {quarterTurn, 0.0f, 0.0f, -1.0f, 1.0f},
        {quarterTurn, 0.7f, 0.0f, -1.0f, 1.0f},
        {0.0f, 0.3f, std::sin(0.3f), 0.0f, 1.0f - std::cos(0.3f)},
    };
    for (const Case& c : cases) {
        Decoding run;
        Motion m;
        m.tilt1 = c.t1;
        m.tilt2 = c.t2;
        const Source::SourceOutput& out = run.pair(m, m);
        ASSERT_TRUE(out.valid);
        EXPECT_NEAR(out.attitude.x, c.x, 1e-6f) << c.t1 << " " << c.t2;
        EXPECT_NEAR(out.attitude.y, c.y, 1e-6f) << c.t1 << " " << c.t2;
        EXPECT_NEAR(out.attitude.z, c.z, 1e-6f) << c.t1 << " " << c.t2;
    }
}

TEST(NSRDatagramDecoderTest, ARepeatedStampIsNotTakenAndTheNewestOfATickCounts) {
    Decoding run;
    Motion m;
    m.stamp = 7;
    run.tick(m);
    Motion repeated = m;
    repeated.position = {0.0f, 50.0f, 0.0f};
    EXPECT_FALSE(run.tick(repeated).valid);
    // Two in one tick: the newest counts, measured against the stamp 7 datagram.
    Motion far = m;
    far.stamp = 8;
    far.position = {0.0f, 50.0f, 0.0f};
    Motion near = m;
    near.stamp = 9;
    near.position = {0.0f, 1.0f, 0.0f};
    ASSERT_TRUE(run.tick({datagram(far), datagram(near)}).valid);
    EXPECT_FALSE(run.output.hold);
    run.decoder.reset();  // a connect
    EXPECT_FALSE(run.tick(far).valid);
}

TEST(NSRDatagramDecoderTest, AShortDatagramReadsZeroPastItsEnd) {
    Decoding run;
    Motion full;
    full.stamp = 1;
    full.velocity = {0.0f, 0.0f, 30.0f};
    full.rates = {0.0f, 0.0f, 1.0f};
    full.position = {100.0f, 0.0f, 0.0f};
    run.tick(full);
    // 52 bytes end before the velocity and the position: both read 0.
    Motion cut = full;
    cut.stamp = 2;
    ASSERT_TRUE(run.tick({datagram(cut, 52)}).valid);
    EXPECT_EQ(run.output.handling.lengthSquared(), 0.0f);  // 0 m/s
    EXPECT_TRUE(run.output.hold);                          // 100 m from the last position
}

TEST(NSRDatagramDecoderTest, ADatagramWithANonFiniteFieldIsNoNewData) {
    const float inf = std::numeric_limits<float>::infinity();
    for (int field = 0; field < 5; ++field) {
        Decoding run;
        run.tick(Motion());
        Motion corrupt;
        corrupt.stamp = 1;
        switch (field) {
            case 0:
                corrupt.rates.x = inf;
                break;
            case 1:
                corrupt.tilt2 = inf;
                break;
            case 2:
                corrupt.acceleration.y = inf;
                break;
            case 3:
                corrupt.velocity.z = inf;
                break;
            case 4:
                corrupt.position.x = inf;
                break;
        }
        EXPECT_FALSE(run.tick(corrupt).valid) << "field " << field;
        EXPECT_TRUE(std::isfinite(run.output.trajectory.lengthSquared()));
        Motion next;
        next.stamp = 2;
        next.position = {20.0f, 0.0f, 0.0f};
        ASSERT_TRUE(run.tick(next).valid) << "field " << field;
        EXPECT_TRUE(run.output.hold) << "field " << field;  // 20 m from the stamp 0 datagram
    }
}
