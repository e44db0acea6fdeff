#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sources/rrre/RRRETelemetryDecoder.h"
#include "tests/sources/gamememory/ExpectVector.h"
#include "tests/sources/rrre/RRREImage.h"
#include "tests/support/CapturingLogger.h"

using gamememorytest::expectVector;
using gamememorytest::perG;
using rrretest::RRREState;
using rrretest::rrreView;
using Source::RRRE::RRRETelemetryDecoder;

namespace {

Source::SourceOutput decode(const RRREState& s, Source::SourceOutput out = {}) {
    testsupport::CapturingLogger::install();
    const RRRETelemetryDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    const auto v = rrreView(s);
    decoder.decode(v.data(), v.size(), out);
    return out;
}

}  // namespace

TEST(RRRETelemetryDecoderTest, EveryRecordGivesAnOutput) {
    RRREState s;
    s.localAcceleration[0] = 3.0f;
    s.localAcceleration[1] = 9.81f;
    s.localAcceleration[2] = -2.0f;
    s.angularAcceleration[0] = 10.0;
    s.angularAcceleration[1] = -4.0;
    s.angularAcceleration[2] = 20.0;
    const auto out = decode(s);
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectVector(out.trajectory, 3.0f * perG, -2.0f * perG, -9.81f * perG);
    // A = (-10, -20, -4); A x (0, 0.9, 0.45) = (-20 * 0.45 + 4 * 0.9, 10 * 0.45, -10 * 0.9).
    expectVector(out.handling, (-9.0f + 3.6f) * perG, 4.5f * perG, -9.0f * perG);
    // Level car.
    expectVector(out.attitude, 0, 0, 0);
    expectVector(out.fx, 0, 0, 0);
}

TEST(RRRETelemetryDecoderTest, OnlyActivityValuesZeroAndMinusOneMeanNoData) {
    struct Case {
        float activity;
        bool valid;
    } cases[] = {{0.0f, false}, {-0.0f, false}, {-1.0f, false}, {-0.5f, true}, {1.0f, true}, {2.5f, true}};
    for (const Case& c : cases) {
        RRREState s;
        s.activity = c.activity;
        Source::SourceOutput before;
        before.trajectory.set(7, 7, 7);
        const auto out = decode(s, before);
        EXPECT_EQ(out.valid, c.valid) << c.activity;
        if (!c.valid)
            expectVector(out.trajectory, 7, 7, 7);
    }
}

TEST(RRRETelemetryDecoderTest, AttitudeFollowsPitchAndRollWhateverTheHeading) {
    for (float heading : {0.0f, 1.2f, -2.8f}) {
        RRREState s;
        s.orientation[0] = 0.25f;    // a
        s.orientation[1] = heading;  // b
        s.orientation[2] = -0.4f;    // c
        const auto out = decode(s);
        ASSERT_TRUE(out.valid);
        const float ca = std::cos(0.25f), sa = std::sin(0.25f), sc = std::sin(-0.4f), cc = std::cos(-0.4f);
        expectVector(out.attitude, ca * sc, -sa, 1 - ca * cc);
        // Gravity stays out of the trajectory.
        expectVector(out.trajectory, 0, 0, 0);
    }
}

TEST(RRRETelemetryDecoderTest, NonFiniteFieldsAndShortViewsGiveNoData) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int field = 0; field < 4; ++field) {
        RRREState s;
        if (field == 0)
            s.angularAcceleration[1] = 1e300;  // finite as a double, not as a float
        if (field == 1)
            s.orientation[2] = nan;
        if (field == 2)
            s.localAcceleration[0] = std::numeric_limits<float>::infinity();
        if (field == 3)
            s.activity = nan;  // no number is neither 0 nor -1: the fields decide
        const auto out = decode(s);
        EXPECT_EQ(out.valid, field == 3) << field;
    }
    testsupport::CapturingLogger::install();
    const RRRETelemetryDecoder decoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    const auto v = rrreView(RRREState{});
    Source::SourceOutput out;
    out.valid = true;
    decoder.decode(v.data(), RRRETelemetryDecoder::minimumSize - 1, out);
    EXPECT_FALSE(out.valid);
    decoder.decode(v.data(), RRRETelemetryDecoder::minimumSize, out);
    EXPECT_TRUE(out.valid);
}
