#include "sources/kartracingpro/KRPTelemetryDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/matrix/Finite.h"
#include "tests/sources/rfactor/RecordBytes.h"

using core::matrix::GPVector3;
using Source::SourceOutput;
using Source::KartRacingPro::KRPTelemetryDecoder;
using testsupport::RecordBytes;

namespace {

constexpr float toG = 0.101936795f;

RecordBytes karting(int counter) {
    RecordBytes r;
    r.counter(counter).dt(0.02f).identity().position(10.0f, 0.5f, 20.0f);
    return r;
}

class KRPDecoder : public testing::Test {
protected:
    void decode(const RecordBytes& r) { decoder.decode(r.record(), r.orientation(), out); }
    KRPTelemetryDecoder decoder{GPVector3(0.0f, 0.1f, 0.25f)};
    SourceOutput out;
};

// The same low-pass as the source's, run beside it.
struct ReferenceFilter {
    ReferenceFilter() { biquad.setLowPass(20.0f, 100.0f, 2.0f, GPVector3(0.0f, 0.0f, 0.0f)); }
    core::filter::Biquad<GPVector3> biquad;
};

}  // namespace

TEST_F(KRPDecoder, TakesTheAccelerationAsItComesAndFiltersTheRotationalChange) {
    ReferenceFilter reference;
    decode(karting(1).rotation(10.0f, 20.0f, 30.0f));
    EXPECT_FALSE(out.valid);
    decode(karting(2).acceleration(1.0f, 2.0f, 3.0f).rotation(12.0f, 15.0f, 36.0f).orientationRow(1, 0.2f, 0.8f, 0.1f));
    ASSERT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, -1.0f);
    EXPECT_FLOAT_EQ(out.trajectory.y, -3.0f);
    EXPECT_FLOAT_EQ(out.trajectory.z, -2.0f);
    EXPECT_FLOAT_EQ(out.attitude.x, -0.2f);
    EXPECT_FLOAT_EQ(out.attitude.y, -0.1f);
    EXPECT_FLOAT_EQ(out.attitude.z, 1.0f - 0.8f);
    const GPVector3 u = GPVector3(20.0f - 15.0f, 30.0f - 36.0f, 12.0f - 10.0f) * 0.01745328f / 0.02f;
    const GPVector3 expected = reference.biquad.filter(u).cross(GPVector3(0.0f, 0.1f, 0.25f)) * toG;
    EXPECT_FLOAT_EQ(out.handling.x, expected.x);
    EXPECT_FLOAT_EQ(out.handling.y, expected.y);
    EXPECT_FLOAT_EQ(out.handling.z, expected.z);
}

TEST_F(KRPDecoder, TheRotationFilterKeepsItsHistoryAcrossReconnects) {
    ReferenceFilter reference;
    const GPVector3 lever(0.0f, 0.1f, 0.25f);
    decode(karting(1));
    decode(karting(2).rotation(0.0f, 50.0f, 0.0f));
    reference.biquad.filter(GPVector3(-50.0f, 0.0f, 0.0f) * 0.01745328f / 0.02f);
    decoder.reset();
    decode(karting(3).rotation(0.0f, 50.0f, 0.0f));
    decode(karting(4).rotation(0.0f, 50.0f, 0.0f));
    ASSERT_TRUE(out.valid);
    const GPVector3 expected = reference.biquad.filter(GPVector3(0.0f, 0.0f, 0.0f)).cross(lever) * toG;
    EXPECT_FLOAT_EQ(out.handling.y, expected.y);
    EXPECT_NE(out.handling.y, 0.0f);
}

TEST(KRPSlide, ReducesTheLateralForceOnlyOutsideTheDeadZoneAboveTenMetresPerSecond) {
    const float pi = 3.14159f;
    // A velocity of the given speed whose normalised lateral part is sin(angle).
    auto sliding = [&](float speed, float degrees) {
        const double a = degrees * pi / 180.0;
        return GPVector3(static_cast<float>(speed * std::sin(a)), static_cast<float>(speed * std::cos(a)), 0.0f);
    };
    struct Case {
        const char* name;
        float lateral;
        GPVector3 velocity;
        float expected;
    };
    const Case cases[] = {
        {"below ten metres per second", 0.8f, sliding(9.9f, 40.0f), 0.8f},
        {"inside the dead zone", 0.8f, sliding(20.0f, 0.9f), 0.8f},
        {"large slide, same sign", 0.8f, sliding(30.0f, 30.0f), 0.8f - 0.8f * 0.75f},
        {"large slide, small force", 0.1f, sliding(30.0f, 30.0f), 0.1f - 0.2f * 0.75f},
        {"large slide, negative", -0.8f, sliding(30.0f, -30.0f), -0.8f + 0.8f * 0.75f},
        {"large slide, opposite sign", -0.8f, sliding(30.0f, 30.0f), -0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(KRPTelemetryDecoder::reduceForSlide(c.lateral, c.velocity), c.expected, 1e-5f);
    }
    // Two degrees past the dead zone: s = 0.2, m = 0.04.
    const float partial = KRPTelemetryDecoder::reduceForSlide(0.5f, sliding(20.0f, 2.0f));
    EXPECT_NEAR(partial, 0.5f - 0.5f * 0.75f * 0.04f, 2e-3f);
}

TEST_F(KRPDecoder, TurnsTheWorldVelocityIntoKartAxesForTheSlide) {
    // Kart turned 90 degrees about the vertical: the world's x is the kart's forward axis.
    auto turned = [](int counter) {
        RecordBytes r = karting(counter);
        r.orientationRow(0, 0, 0, 1).orientationRow(1, 0, 1, 0).orientationRow(2, -1, 0, 0);
        return r;
    };
    decode(turned(1));
    decode(turned(2).acceleration(-0.8f, 0.0f, 0.0f).velocity(25.0f, 0.0f, 0.0f));
    ASSERT_TRUE(out.valid);
    // Forward motion in kart axes: no slide, no reduction.
    EXPECT_FLOAT_EQ(out.trajectory.x, 0.8f);
    decode(turned(3).acceleration(-0.8f, 0.0f, 0.0f).velocity(0.0f, 0.0f, -25.0f));
    ASSERT_TRUE(out.valid);
    // Sideways in kart axes: the full reduction.
    EXPECT_FLOAT_EQ(out.trajectory.x, 0.8f - 0.8f * 0.75f);
}

TEST_F(KRPDecoder, NonFiniteRotationNeverEntersTheFilter) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    decode(karting(1));
    decode(karting(2).rotation(nan, 0.0f, 0.0f));
    EXPECT_FALSE(out.valid);
    decode(karting(3).rotation(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(out.valid);  // its previous record is the corrupt one
    decode(karting(4).rotation(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(out.valid);
    EXPECT_TRUE(isFinite(out.handling));
}
