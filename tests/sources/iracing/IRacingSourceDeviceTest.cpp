#include "sources/iracing/IRacingSourceDevice2.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/profile/SourceProfile_1.h"
#include "tests/sources/iracing/FakeIRacing.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

using iracingtest::FakeIRacing;
using iracingtest::IRacingImage;
using iracingtest::IRacingSample;
using Source::IRacing::IRacingSourceDevice2;

namespace {

const std::wstring found = L"IRacing simulation found. Listening.";
const std::wstring lost = L"IRacing simulation lost. Waiting for simulation to (re)start.";

class IRacingSource : public testing::Test {
protected:
    IRacingSource() {
        testsupport::CapturingLogger::install();
        EXPECT_TRUE(source.init(Source::Profile::SourceProfile_1()));
    }

    // A connected source whose first sample has primed it.
    void connect() {
        ASSERT_TRUE(fake.started());
        ASSERT_TRUE(fake.connectWhilePublishing(source));
        ASSERT_EQ(sink.lines.back(), found);
        sample.time = 100.0;
        fake.publish(sample);
        ASSERT_TRUE(source.getOutput(out));
        EXPECT_FALSE(out.valid);
    }
    bool next(double dt = 0.02) {
        sample.time += dt;
        fake.publish(sample);
        return source.getOutput(out);
    }

    testsupport::RecordingSourceLogger sink;
    IRacingSourceDevice2 source{&sink};
    FakeIRacing fake;
    IRacingSample sample;
    Source::SourceOutput out;
};

}  // namespace

TEST_F(IRacingSource, WaitsSilentlyWhileTheSimulationIsMissing) {
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], L" Waiting for IRacing simulation to start.");
    testsupport::RecordingSourceLogger otherSink;
    IRacingSourceDevice2 alone(&otherSink);
    fake.game.unmap(FakeIRacing::mappingName);
    EXPECT_FALSE(alone.connect());
    EXPECT_TRUE(otherSink.lines.empty());
}

TEST_F(IRacingSource, ReadsTheSimulatorsSamples) {
    connect();
    sample.lateral = 9.81f;
    ASSERT_TRUE(next());
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.x, 1.0f, 1e-3f);
    EXPECT_NEAR(out.trajectory.z, 0.0f, 1e-3f);
    // No new sample since: no data, but still connected.
    ASSERT_TRUE(source.getOutput(out));
    EXPECT_FALSE(out.valid);
}

TEST_F(IRacingSource, AClearedStatusBitIsLost) {
    connect();
    fake.image.status(0);
    ASSERT_EQ(fake.writeTables(), "ok");
    EXPECT_FALSE(source.getOutput(out));
    EXPECT_EQ(sink.lines.back(), lost);
}

TEST_F(IRacingSource, ThirtySecondsWithoutNewDataOnTheClockIsLost) {
    testsupport::FakeClock clock;
    connect();
    clock.advanceSeconds(29.5);
    EXPECT_TRUE(source.getOutput(out));
    clock.advanceSeconds(0.6);
    EXPECT_FALSE(source.getOutput(out));
    EXPECT_EQ(sink.lines.back(), lost);
}

TEST_F(IRacingSource, BadHeadersGiveNoConnectionAndNoMessage) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {"no buffer", 32, 0},
        {"five buffers", 32, 5},
        {"empty buffers", 36, 0},
        {"buffer past the view", 52 + 16 * 2, 4090},
        {"variable table past the view", 24, 100},
        {"variable past the buffer", IRacingImage::varHeaderOffset + 144 * 3 + 4, IRacingImage::bufLen - 2},
        {"variable missing", IRacingImage::varHeaderOffset + 144 * 13 + 16, 0},
    };
    ASSERT_TRUE(fake.started());
    for (const Case& c : cases) {
        IRacingImage good = fake.image;
        fake.image.view.i32(c.offset, c.value);
        ASSERT_EQ(fake.writeTables(), "ok") << c.what;
        const std::size_t lines = sink.lines.size();
        EXPECT_FALSE(fake.connectWhilePublishing(source)) << c.what;
        EXPECT_EQ(sink.lines.size(), lines) << c.what;
        source.disconnect();
        fake.image = good;
        ASSERT_EQ(fake.writeTables(), "ok");
    }
    EXPECT_TRUE(fake.connectWhilePublishing(source));
}

TEST_F(IRacingSource, AGrownBufferLengthIsLostAndTheNextConnectTakesIt) {
    connect();
    fake.image.bufferLength(IRacingImage::bufLen + 16);
    ASSERT_EQ(fake.writeTables(), "ok");
    EXPECT_FALSE(next());
    EXPECT_EQ(sink.lines.back(), lost);
    source.disconnect();
    ASSERT_TRUE(fake.connectWhilePublishing(source));
    EXPECT_EQ(sink.lines.back(), found);
    sample.time = 200.0;
    fake.publish(sample);
    ASSERT_TRUE(source.getOutput(out));
    sample.longitudinal = 9.81f;
    ASSERT_TRUE(next());
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(out.trajectory.y, -1.0f, 1e-3f);
}
