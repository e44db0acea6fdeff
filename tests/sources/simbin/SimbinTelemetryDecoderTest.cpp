#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sources/simbin/SimbinTelemetryDecoder.h"
#include "tests/sources/gamememory/ExpectVector.h"
#include "tests/sources/simbin/SimbinImage.h"
#include "tests/support/CapturingLogger.h"

using gamememorytest::expectVector;
using gamememorytest::perG;
using simbintest::SimbinState;
using simbintest::simbinView;
using Source::Simbin::SimbinTelemetryDecoder;
using Outputs = SimbinTelemetryDecoder::Outputs;

namespace {

struct Decoding {
    explicit Decoding(Outputs outputs) : decoder(outputs, core::matrix::GPVector3(0.0f, 0.9f, 0.45f)) {
        testsupport::CapturingLogger::install();
        decoder.reset();
    }
    const Source::SourceOutput& step(const SimbinState& s) {
        const auto v = simbinView(s);
        decoder.decode(v.data(), v.size(), output);
        return output;
    }
    SimbinTelemetryDecoder decoder;
    Source::SourceOutput output;
};

SimbinState at(float x, float speed = 20.0f) {
    SimbinState s;
    s.position[0] = x;
    s.speed = speed;
    return s;
}

}  // namespace

TEST(SimbinTelemetryDecoderTest, BothSourcesGiveTheAccelerationFromTheSecondRecord) {
    for (Outputs outputs : {Outputs::AccelerationOnly, Outputs::WithRotation}) {
        Decoding d(outputs);
        EXPECT_FALSE(d.step(at(0.0f)).valid);
        SimbinState s = at(0.2f);
        s.localAcceleration[0] = 1.0f;
        s.localAcceleration[1] = 9.81f;
        s.localAcceleration[2] = 4.0f;
        s.orientation[0] = 0.1f;
        s.orientation[2] = 0.2f;
        const auto& out = d.step(s);
        ASSERT_TRUE(out.valid);
        EXPECT_FALSE(out.hold);
        expectVector(out.trajectory, perG, 4.0f * perG, -9.81f * perG);
        expectVector(out.handling, 0, 0, 0);
        expectVector(out.fx, 0, 0, 0);
        if (outputs == Outputs::AccelerationOnly) {
            expectVector(out.attitude, 0, 0, 0);
        } else {
            const float c0 = std::cos(0.1f), s0 = std::sin(0.1f), s2 = std::sin(0.2f), c2 = std::cos(0.2f);
            expectVector(out.attitude, c0 * s2, -s0, 1 - c0 * c2);
        }
    }
}

TEST(SimbinTelemetryDecoderTest, AnUnchangedRecordOfAMovingCarLeavesTheSamplesAsTheyAre) {
    Decoding d(Outputs::AccelerationOnly);
    d.step(at(0.0f));
    d.step(at(0.2f));
    ASSERT_TRUE(d.output.valid);
    // The game has not written since: valid false, and the next record still pairs with 0.2.
    SimbinState same = at(0.2f);
    same.localAcceleration[0] = 5.0f;
    EXPECT_FALSE(d.step(same).valid);
    SimbinState next = at(11.0f);
    EXPECT_TRUE(d.step(next).valid);
    EXPECT_TRUE(d.output.hold);  // 10.8 m from 0.2
    EXPECT_FLOAT_EQ(d.output.holdTime, 1.0f);
}

TEST(SimbinTelemetryDecoderTest, ACarAtRestShiftsItsSamplesAndIsNotValid) {
    Decoding d(Outputs::WithRotation);
    d.step(at(5.0f, 0.0f));
    // Speed 0 and the same position: the current sample becomes the previous one, d is 0.
    EXPECT_FALSE(d.step(at(5.0f, 0.0f)).valid);
    // A previous speed of 0: dt is infinite, the rate zero, and there is no handling.
    SimbinState moved = at(5.5f, 0.0f);
    moved.orientation[1] = 1.0f;
    ASSERT_TRUE(d.step(moved).valid);
    expectVector(d.output.handling, 0, 0, 0);
    EXPECT_FALSE(d.output.hold);
}

TEST(SimbinTelemetryDecoderTest, PauseAndMenusGiveNoData) {
    for (float activity : {0.0f, -1.0f}) {
        Decoding d(Outputs::AccelerationOnly);
        d.step(at(0.0f));
        SimbinState s = at(1.0f);
        s.activity = activity;
        d.output.trajectory.set(2, 2, 2);
        EXPECT_FALSE(d.step(s).valid);
        expectVector(d.output.trajectory, 2, 2, 2);
    }
}

TEST(SimbinTelemetryDecoderTest, HandlingFromTheUnwrappedAnglesStartsWithTheThirdRecord) {
    Decoding d(Outputs::WithRotation);
    // 0.2 m at 20 m/s: dt 0.01 s between records.
    SimbinState s = at(0.0f);
    s.orientation[1] = 3.14f;
    d.step(s);
    s = at(0.2f);
    s.orientation[1] = -3.14f;  // wrapped: 0.0032 rad further, not -6.28
    ASSERT_TRUE(d.step(s).valid);
    expectVector(d.output.handling, 0, 0, 0);  // the first rate has no predecessor
    s = at(0.4f);
    s.orientation[1] = -3.14f + 0.0032f;
    ASSERT_TRUE(d.step(s).valid);
    // The rate stayed at about 0.32 rad/s: almost no angular acceleration.
    EXPECT_LT(d.output.handling.length(), 0.1f);
    s = at(0.6f);
    s.orientation[0] = 0.01f;  // pitch rate 1 rad/s, up from 0 in 0.01 s
    s.orientation[1] = -3.14f + 0.0064f;
    ASSERT_TRUE(d.step(s).valid);
    // alpha = (100, 0, 0): crossed with the lever (0, 0.9, 0.45).
    expectVector(d.output.handling, 0, -45.0f * perG, 90.0f * perG, 0.05f);
}

TEST(SimbinTelemetryDecoderTest, ANonFiniteFieldDropsTheRecord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 4; ++field) {
        Decoding d(Outputs::WithRotation);
        d.step(at(0.0f));
        SimbinState bad = at(0.2f);
        (field == 0   ? bad.speed
         : field == 1 ? bad.position[1]
         : field == 2 ? bad.orientation[0]
                      : bad.localAcceleration[2]) = nan;
        d.output.attitude.set(6, 6, 6);
        EXPECT_FALSE(d.step(bad).valid) << field;
        expectVector(d.output.attitude, 6, 6, 6);
        // The record was dropped: the next one pairs with the first.
        EXPECT_TRUE(d.step(at(0.4f)).valid) << field;
    }
    Decoding d(Outputs::AccelerationOnly);
    const auto v = simbinView(at(0.0f));
    d.output.valid = true;
    d.decoder.decode(v.data(), SimbinTelemetryDecoder::minimumSize - 1, d.output);
    EXPECT_FALSE(d.output.valid);
}
