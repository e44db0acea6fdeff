#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sources/thecrew/TCDatagramDecoder.h"
#include "tests/sources/thecrew/TCDatagrams.h"

using Source::TheCrew::TCDatagramDecoder;
using tctest::datagram;
using tctest::Motion;

namespace {

constexpr float perG = 0.101936795f;
const core::matrix::GPVector3 carLever(0.0f, 0.9f, 0.45f);
const float quarterTurn = 1.5707964f;

struct Decoding {
    TCDatagramDecoder decoder{carLever};
    Source::SourceOutput output;

    bool accept(const testsupport::Datagram& d) { return decoder.accept(d.data(), d.size()); }
    const Source::SourceOutput& tick(const std::vector<testsupport::Datagram>& datagrams) {
        for (const testsupport::Datagram& d : datagrams)
            accept(d);
        decoder.computeOutput(output);
        return output;
    }
    const Source::SourceOutput& tick(const Motion& m) { return tick({datagram(m)}); }
};

Motion at(std::uint32_t stamp) {
    Motion m;
    m.stamp = stamp;
    return m;
}

}  // namespace

TEST(TCDatagramDecoderTest, DatagramsOf1To68BytesAreTaken) {
    Decoding run;
    EXPECT_TRUE(run.accept(datagram(at(1))));
    EXPECT_TRUE(run.accept(datagram(at(1), 1)));
    EXPECT_TRUE(run.accept(datagram(at(1), 40)));
    testsupport::Datagram longer = datagram(at(1));
    longer.bytes.resize(69);
    EXPECT_FALSE(run.accept(longer));
}

TEST(TCDatagramDecoderTest, AccelerationIsTheVelocityChangeOverTheStampStep) {
    struct Case {
        std::uint32_t from, to;  // a step of 100 is one second, and the count may wrap
        float dvx;
        float trajectoryX;
    };
    const Case cases[] = {
        {1000, 1005, 0.5f, -10.0f * perG},
        {1000, 1100, 0.5f, -0.5f * perG},
        {0xFFFFFFFEu, 3u, 0.5f, -10.0f * perG},
    };
    for (const Case& c : cases) {
        Decoding run;
        Motion m = at(c.from);
        m.velocity = {10.0f, 0.0f, 0.0f};
        EXPECT_FALSE(run.tick(m).valid);  // primes
        m.stamp = c.to;
        m.velocity.x += c.dvx;
        ASSERT_TRUE(run.tick(m).valid);
        EXPECT_NEAR(run.output.trajectory.x, c.trajectoryX, 1e-5f) << c.from << " to " << c.to;
        EXPECT_NEAR(run.output.trajectory.y, 0.0f, 1e-6f);
        EXPECT_NEAR(run.output.trajectory.z, 0.0f, 1e-6f);
        EXPECT_EQ(run.output.fx.lengthSquared(), 0.0f);
        EXPECT_FALSE(run.output.hold);
        EXPECT_EQ(run.output.holdTime, 0.0f);
    }
}

TEST(TCDatagramDecoderTest, TurningAddsTheCentripetalTermAndItsChangeTheHandling) {
    Decoding run;
    Motion m = at(500);
    m.velocity = {10.0f, 0.0f, 0.0f};
    run.tick(m);
    m.stamp = 505;
    m.angularVelocity = {0.0f, 1.0f, 0.0f};
    ASSERT_TRUE(run.tick(m).valid);
    // 0.75 x (0, 1, 0) crossed with (10, 0, 0) is (0, 0, -7.5).
    EXPECT_NEAR(run.output.trajectory.z, 7.5f * perG, 1e-5f);
    // The rate rose by 1 rad/s in 0.05 s: (0, 20, 0) crossed with the lever, turned against.
    const core::matrix::GPVector3 expected = core::matrix::GPVector3(0.0f, 20.0f, 0.0f).cross(carLever) * -perG;
    EXPECT_NEAR(run.output.handling.x, expected.x, 1e-5f);
    EXPECT_NEAR(run.output.handling.y, expected.y, 1e-5f);
    EXPECT_NEAR(run.output.handling.z, expected.z, 1e-5f);
}

TEST(TCDatagramDecoderTest, AttitudeIsTheTiltOfGravityFromTheAngles) {
    struct Case {
        float c1, c2, c3;
        float x, y, z;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},  // turning about the vertical axis tilts nothing
        {0.0f, quarterTurn, 0.0f, 0.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Decoding run;
        Motion m = at(1);
        m.angles = {c.c1, c.c2, c.c3};
        run.tick(m);
        m.stamp = 2;
        ASSERT_TRUE(run.tick(m).valid);
        EXPECT_NEAR(run.output.attitude.x, c.x, 1e-5f) << c.c1 << " " << c.c2;
        EXPECT_NEAR(run.output.attitude.y, c.y, 1e-5f) << c.c1 << " " << c.c2;
        EXPECT_NEAR(run.output.attitude.z, c.z, 1e-5f) << c.c1 << " " << c.c2;
    }
}

TEST(TCDatagramDecoderTest, ARepeatedStampIsNotTakenAndLeavesTheNextDifference) {
    Decoding run;
    Motion m = at(100);
    m.velocity = {10.0f, 0.0f, 0.0f};
    run.tick(m);
    m.stamp = 105;
    ASSERT_TRUE(run.tick(m).valid);
    Motion repeated = m;
    repeated.velocity = {50.0f, 0.0f, 0.0f};
    EXPECT_FALSE(run.tick(repeated).valid);
    EXPECT_FALSE(run.tick(std::vector<testsupport::Datagram>{}).valid);
    m.stamp = 110;
    m.velocity = {10.5f, 0.0f, 0.0f};
    ASSERT_TRUE(run.tick(m).valid);
    EXPECT_NEAR(run.output.trajectory.x, -10.0f * perG, 1e-5f);  // from (10, 0, 0) at 105
}

TEST(TCDatagramDecoderTest, TheNewestDatagramOfATickCounts) {
    Decoding run;
    Motion m = at(100);
    run.tick(m);
    Motion older = at(103);
    older.velocity = {5.0f, 0.0f, 0.0f};
    Motion newest = at(105);
    newest.velocity = {0.0f, 0.5f, 0.0f};
    ASSERT_TRUE(run.tick({datagram(older), datagram(newest)}).valid);
    EXPECT_NEAR(run.output.trajectory.x, 0.0f, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.y, -10.0f * perG, 1e-5f);
}

TEST(TCDatagramDecoderTest, AShortDatagramReadsZeroPastItsEnd) {
    Decoding run;
    Motion full = at(100);
    full.velocity = {10.0f, 20.0f, 30.0f};
    full.angles = {0.0f, 0.0f, 0.0f};
    run.tick(full);
    // 40 bytes end before the velocity: it reads 0, not the 68-byte datagram's (10, 20, 30).
    Motion cut = full;
    cut.stamp = 105;
    ASSERT_TRUE(run.tick({datagram(cut, 40)}).valid);
    EXPECT_NEAR(run.output.trajectory.x, 200.0f * perG, 1e-3f);
    EXPECT_NEAR(run.output.trajectory.y, 400.0f * perG, 1e-3f);
    EXPECT_NEAR(run.output.trajectory.z, 600.0f * perG, 1e-3f);
    // Even the stamp may be cut short: two bytes of it, the rest 0.
    testsupport::Datagram stub(2);
    stub.u16(0, 0x0102);
    ASSERT_TRUE(run.tick({stub}).valid);
}

TEST(TCDatagramDecoderTest, NonFiniteFieldsAndOverflowGiveNoNewData) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 3; ++field) {
        Decoding run;
        Motion m = at(100);
        run.tick(m);
        Motion corrupt = at(101);
        switch (field) {
            case 0:
                corrupt.angularVelocity.z = nan;
                break;
            case 1:
                corrupt.angles.y = nan;
                break;
            case 2:
                corrupt.velocity.x = nan;
                break;
        }
        EXPECT_FALSE(run.tick(corrupt).valid) << "field " << field;
        Motion next = at(105);
        next.velocity = {0.5f, 0.0f, 0.0f};
        ASSERT_TRUE(run.tick(next).valid) << "field " << field;
        EXPECT_NEAR(run.output.trajectory.x, -10.0f * perG, 1e-5f) << "field " << field;  // against the stamp 100
    }
    // Finite speeds whose difference over one hundredth overflows.
    Decoding run;
    Motion fast = at(1);
    fast.velocity = {-3e38f, 0.0f, 0.0f};
    run.tick(fast);
    fast.stamp = 2;
    fast.velocity.x = 3e38f;
    EXPECT_FALSE(run.tick(fast).valid);
    EXPECT_TRUE(std::isfinite(run.output.trajectory.x));
}
