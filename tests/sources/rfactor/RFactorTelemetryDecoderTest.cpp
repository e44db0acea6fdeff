#include "sources/rfactor/RFactorTelemetryDecoder.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/sources/rfactor/RecordBytes.h"

using Source::SourceOutput;
using Source::RFactor::RFactorTelemetryDecoder;
using testsupport::RecordBytes;

namespace {

constexpr float toG = 0.101936795f;

RecordBytes driving(int counter) {
    RecordBytes r;
    r.counter(counter).dt(0.01f).identity().position(100.0f, 2.0f, 50.0f);
    return r;
}

class RFactorDecoder : public testing::Test {
protected:
    void decode(const RecordBytes& r) { decoder.decode(r.record(), r.orientation(), out); }
    RFactorTelemetryDecoder decoder{core::matrix::GPVector3(0.0f, 0.9f, 0.45f)};
    SourceOutput out;
};

void expectVector(const core::matrix::GPVector3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST_F(RFactorDecoder, FirstNewRecordPrimesAndTheSecondGivesTheOutput) {
    decode(driving(1).acceleration(3.0f, -9.81f, 2.0f));
    EXPECT_FALSE(out.valid);

    decode(driving(2).acceleration(3.0f, -9.81f, 2.0f).rotation(0.1f, 0.2f, 0.3f).orientationRow(1, 0.1f, 0.9f, -0.2f));
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectVector(out.trajectory, 3.0f * toG, 2.0f * toG, 9.81f * toG);
    // u from the change of the rotation rate over dt, crossed with the lever (0, 0.9, 0.45).
    const float ux = (0.0f - 0.1f) / 0.01f, uy = (0.0f - 0.3f) / 0.01f, uz = (0.2f - 0.0f) / 0.01f;
    expectVector(out.handling, (uy * 0.45f - uz * 0.9f) * toG, (uz * 0.0f - ux * 0.45f) * toG,
                 (ux * 0.9f - uy * 0.0f) * toG);
    expectVector(out.attitude, 0.1f, -0.2f, 1.0f - 0.9f);
    expectVector(out.fx, 0.0f, 0.0f, 0.0f);
}

TEST_F(RFactorDecoder, LevelAndNotRotatingGivesNoTiltAndNoHandling) {
    decode(driving(1).rotation(0.5f, 0.5f, 0.5f));
    decode(driving(2).rotation(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(out.valid);
    expectVector(out.attitude, 0.0f, 0.0f, 0.0f);
    expectVector(out.handling, 0.0f, 0.0f, 0.0f);
}

TEST_F(RFactorDecoder, RecordsThatAreNotNewAreInvalidWithoutHoldAndLeaveTheVectors) {
    struct Case {
        const char* name;
        RecordBytes record;
    };
    const Case cases[] = {
        {"same counter", driving(2).position(0, 0, 0)},
        {"counter 0 of a reset", driving(0)},
        {"time step 0", driving(3).dt(0.0f)},
    };
    decode(driving(1));
    decode(driving(2).position(100.0f, 2.0f, 70.0f));  // a jump: the output holds
    ASSERT_TRUE(out.valid);
    ASSERT_TRUE(out.hold);
    const SourceOutput held = out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decode(c.record);
        EXPECT_FALSE(out.valid);
        EXPECT_FALSE(out.hold);
        EXPECT_EQ(out.trajectory.x, held.trajectory.x);
    }
}

TEST_F(RFactorDecoder, AJumpOfMoreThanTenMetresHoldsForASecond) {
    struct Case {
        float distance;
        bool holds;
    };
    int counter = 0;
    for (const Case c : {Case{10.0f, false}, Case{10.001f, true}, Case{300.0f, true}}) {
        SCOPED_TRACE(c.distance);
        decoder.reset();
        decode(driving(++counter).position(0.0f, 0.0f, 0.0f));
        decode(driving(++counter).position(0.0f, c.distance, 0.0f));
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, c.holds);
        EXPECT_EQ(out.holdTime, c.holds ? 1.0f : 0.0f);
    }
}

TEST_F(RFactorDecoder, AResetInThePlugInCountsAgainFromOne) {
    decode(driving(41));
    decode(driving(42));
    decode(driving(1));
    EXPECT_TRUE(out.valid);
    decoder.reset();
    decode(driving(2));
    EXPECT_FALSE(out.valid);
}

TEST_F(RFactorDecoder, TiltComesFromTheViewAsItStandsNotFromTheCopy) {
    decode(driving(1));
    RecordBytes second = driving(2);
    const RFactorTelemetry copy = second.record();
    second.orientationRow(1, 0.25f, 0.75f, 0.5f);
    decoder.decode(copy, second.orientation(), out);
    ASSERT_TRUE(out.valid);
    expectVector(out.attitude, 0.25f, 0.5f, 0.25f);
}

TEST_F(RFactorDecoder, NonFiniteRecordsNeverReachTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    decode(driving(1));
    decode(driving(2).acceleration(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(out.valid);
    const SourceOutput good = out;
    decode(driving(3).acceleration(nan, 0.0f, 0.0f));
    EXPECT_FALSE(out.valid);
    decode(driving(4).dt(1e-40f).rotation(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.trajectory.x, good.trajectory.x);
}
