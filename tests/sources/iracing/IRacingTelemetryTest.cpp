#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sources/iracing/IRacingTelemetryDecoder.h"
#include "sources/iracing/IRacingTelemetryReader.h"
#include "tests/sources/gamememory/ExpectVector.h"
#include "tests/sources/iracing/IRacingImage.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

using gamememorytest::expectVector;
using gamememorytest::perG;
using iracingtest::IRacingImage;
using iracingtest::IRacingSample;
using Source::IRacing::IRacingTelemetryDecoder;
using Source::IRacing::IRacingTelemetryReader;
using Fetch = IRacingTelemetryReader::Fetch;

namespace {

const core::matrix::GPVector3 lever(0.0f, 0.9f, 0.45f);

// A reader attached to an image whose buffers hold tick 10, past its first fetch.
struct Attached {
    IRacingImage image;
    IRacingTelemetryReader reader;
    Attached() {
        image.sample(0, 10, IRacingSample{});
        EXPECT_TRUE(reader.attach(image.data(), image.size()));
        EXPECT_EQ(reader.fetch(image.data(), image.size()), Fetch::NoData);  // only notes the count
    }
    Fetch fetch() { return reader.fetch(image.data(), image.size()); }
};

}  // namespace

TEST(IRacingHeaderTest, BadHeadersAreRefusedWithoutReadingOutsideTheView) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {"no buffer", 32, 0},
        {"five buffers", 32, 5},
        {"negative buffer count", 32, -1},
        {"empty buffers", 36, 0},
        {"negative buffer length", 36, -64},
        {"buffer past the view", 36, 4096},
        {"buffer offset past the view", 52 + 16 * 2, 4090},
        {"negative buffer offset", 52, -8},
        {"buffer offset near the 32-bit limit", 52 + 16, std::numeric_limits<std::int32_t>::max()},
        {"variable table past the view", 24, 28},
        {"variable count whose table size overflows 32 bits", 24, std::numeric_limits<std::int32_t>::max()},
        {"negative variable table offset", 28, -144},
        {"variable table offset past the view", 28, 4000},
    };
    for (const Case& c : cases) {
        IRacingImage image;
        image.view.i32(c.offset, c.value);
        IRacingTelemetryReader reader;
        EXPECT_FALSE(reader.attach(image.data(), image.size())) << c.what;
        EXPECT_EQ(reader.fetch(image.data(), image.size()), Fetch::NoData) << c.what;
    }
    // A view too small for the header itself.
    IRacingImage image;
    IRacingTelemetryReader reader;
    EXPECT_FALSE(reader.attach(image.data(), 111));
    EXPECT_TRUE(reader.attach(image.data(), image.size()));
    // An unused fourth buffer may hold anything.
    image.view.i32(52 + 16 * 3, -5000);
    EXPECT_TRUE(reader.attach(image.data(), image.size()));
}

TEST(IRacingHeaderTest, VariablesAreFoundByNameOnlyWhenTheirReadFitsTheBuffer) {
    IRacingImage image;
    IRacingTelemetryReader reader;
    ASSERT_TRUE(reader.attach(image.data(), image.size()));
    EXPECT_EQ(reader.variableOffset(image.data(), image.size(), "SessionTime", 8), 0);
    EXPECT_EQ(reader.variableOffset(image.data(), image.size(), "VelocityZ", 4), 56);
    EXPECT_EQ(reader.variableOffset(image.data(), image.size(), "Speed", 4), -1);
    // The name field is compared over its whole 32 characters.
    EXPECT_EQ(reader.variableOffset(image.data(), image.size(), "Velocity", 4), -1);

    IRacingTelemetryDecoder decoder(lever);
    EXPECT_TRUE(decoder.locate(reader, image.data(), image.size()));
    struct Case {
        const char* what;
        int variable;
        std::int32_t offset;
    } cases[] = {
        {"a float read ending past the buffer", 13, IRacingImage::bufLen - 3},
        {"a double read ending past the buffer", 0, IRacingImage::bufLen - 4},
        {"a negative offset", 5, -4},
        {"an offset near the 32-bit limit", 1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        IRacingImage bad;
        bad.view.i32(IRacingImage::varHeaderOffset + 144 * c.variable + 4, c.offset);
        ASSERT_TRUE(reader.attach(bad.data(), bad.size()));
        EXPECT_FALSE(decoder.locate(reader, bad.data(), bad.size())) << c.what;
    }
    // A name that fills the whole field without a terminating zero is still compared safely.
    IRacingImage full;
    full.name(IRacingImage::varHeaderOffset, "SessionTimeSessionTimeSessionTim");
    ASSERT_TRUE(reader.attach(full.data(), full.size()));
    EXPECT_FALSE(decoder.locate(reader, full.data(), full.size()));
}

TEST(IRacingTelemetryReaderTest, OnlyARisingTickCountGivesData) {
    Attached a;
    EXPECT_EQ(a.fetch(), Fetch::NoData);  // the same count
    a.image.sample(1, 11, IRacingSample{});
    EXPECT_EQ(a.fetch(), Fetch::NewData);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    // The simulator restarted its count: the lower count is kept and gives nothing...
    a.image.tick(0, 3).tick(1, 2);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    // ...and the next one above it gives data again.
    a.image.tick(2, 4);
    EXPECT_EQ(a.fetch(), Fetch::NewData);
    // A count in the unused fourth buffer is not looked at.
    a.image.tick(3, 100);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    // Attaching again keeps the count, so that a connect after one without new data takes
    // the next tick; detaching forgets it.
    ASSERT_TRUE(a.reader.attach(a.image.data(), a.image.size()));
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    a.image.tick(0, 5);
    EXPECT_EQ(a.fetch(), Fetch::NewData);
    a.reader.detach();
    ASSERT_TRUE(a.reader.attach(a.image.data(), a.image.size()));
    a.image.tick(0, 6);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
}

TEST(IRacingTelemetryReaderTest, TheCopyComesFromTheBufferWithTheHighestTick) {
    Attached a;
    IRacingSample s;
    s.time = 42.5;
    a.image.sample(2, 12, s).tick(1, 11);
    ASSERT_EQ(a.fetch(), Fetch::NewData);
    double time;
    std::memcpy(&time, a.reader.data().data(), sizeof time);
    EXPECT_EQ(time, 42.5);
    EXPECT_EQ(a.reader.data().size(), static_cast<std::size_t>(IRacingImage::bufLen));
}

TEST(IRacingTelemetryReaderTest, ACopyTornByATickChangeIsMadeOnceMore) {
    Attached a;
    int copies = 0;
    int tornCopies = 1;
    std::int32_t simulatorTick = 12;
    a.reader.setCopyFunction([&](std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
        std::memcpy(to, from, n);
        // The simulator writes the buffer again while the copy runs.
        if (copies++ < tornCopies) {
            IRacingSample s;
            s.time = 100.0 + copies;
            a.image.sample(1, ++simulatorTick, s);
        }
    });
    IRacingSample s;
    s.time = 100.0;
    a.image.sample(1, simulatorTick, s);
    ASSERT_EQ(a.fetch(), Fetch::NewData);
    EXPECT_EQ(copies, 2);
    double time;
    std::memcpy(&time, a.reader.data().data(), sizeof time);
    EXPECT_EQ(time, 101.0);  // the second, settled copy

    // Torn twice: given up for this call, taken at the next.
    copies = 0;
    tornCopies = 2;
    a.image.sample(1, ++simulatorTick, s);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(a.fetch(), Fetch::NewData);
}

TEST(IRacingTelemetryReaderTest, AClearedStatusBitGivesNoDataAndIsNotLive) {
    testsupport::FakeClock clock;
    Attached a;
    a.image.tick(0, 11);
    ASSERT_EQ(a.fetch(), Fetch::NewData);
    EXPECT_TRUE(a.reader.isLive(a.image.data(), a.image.size()));
    a.image.status(0).tick(0, 12);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    EXPECT_FALSE(a.reader.isLive(a.image.data(), a.image.size()));
    // Status back: the count was forgotten, so the first count only primes again.
    a.image.status(1).tick(0, 13);
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    a.image.tick(0, 14);
    EXPECT_EQ(a.fetch(), Fetch::NewData);
}

TEST(IRacingTelemetryReaderTest, ThirtySecondsWithoutNewDataIsNotLive) {
    testsupport::FakeClock clock;
    clock.advanceSeconds(7.6);
    Attached a;
    a.image.tick(0, 11);
    ASSERT_EQ(a.fetch(), Fetch::NewData);  // at 7.6 s: whole second 7
    clock.advanceSeconds(29.3);                   // 36.9 s: 29 whole seconds later
    EXPECT_EQ(a.fetch(), Fetch::NoData);
    EXPECT_TRUE(a.reader.isLive(a.image.data(), a.image.size()));
    clock.advanceSeconds(0.2);  // 37.1 s: 30
    EXPECT_FALSE(a.reader.isLive(a.image.data(), a.image.size()));
    a.image.tick(0, 12);
    EXPECT_EQ(a.fetch(), Fetch::NewData);
    EXPECT_TRUE(a.reader.isLive(a.image.data(), a.image.size()));
}

TEST(IRacingTelemetryReaderTest, AChangedBufferLengthIsLost) {
    for (std::int32_t length : {IRacingImage::bufLen + 8, IRacingImage::bufLen - 8, 100000}) {
        Attached a;
        a.image.view.i32(36, length);
        a.image.tick(0, 11);
        EXPECT_EQ(a.fetch(), Fetch::Lost) << length;
        EXPECT_EQ(a.reader.data().size(), static_cast<std::size_t>(IRacingImage::bufLen));
        // Attaching afresh takes the new length, where it fits the view.
        if (length < 1000) {
            ASSERT_TRUE(a.reader.attach(a.image.data(), a.image.size()));
            EXPECT_EQ(a.reader.data().size(), static_cast<std::size_t>(length));
        }
    }
}

namespace {

// A decoder on an image: every sample goes to a buffer with a higher tick.
struct Decoding {
    IRacingImage image;
    IRacingTelemetryReader reader;
    IRacingTelemetryDecoder decoder{lever};
    std::int32_t tick = 10;
    Source::SourceOutput output;

    Decoding() {
        testsupport::CapturingLogger::install();
        image.sample(0, tick, IRacingSample{});
        EXPECT_TRUE(reader.attach(image.data(), image.size()));
        EXPECT_TRUE(decoder.locate(reader, image.data(), image.size()));
        reader.fetch(image.data(), image.size());
    }
    // One tick of the source with a new sample (or none).
    const Source::SourceOutput& step(const IRacingSample* s) {
        if (s != nullptr) {
            ++tick;
            image.sample(tick % 3, tick, *s);
        }
        if (reader.fetch(image.data(), image.size()) == Fetch::NewData)
            decoder.takeSample(reader.data());
        decoder.computeOutput(output);
        return output;
    }
    const Source::SourceOutput& step(const IRacingSample& s) { return step(&s); }
};

IRacingSample at(double time) {
    IRacingSample s;
    s.time = time;
    return s;
}

}  // namespace

TEST(IRacingTelemetryDecoderTest, TheSecondFreshSampleGivesTheFirstOutput) {
    Decoding d;
    EXPECT_FALSE(d.step(at(1.0)).valid);
    const auto& out = d.step(at(1.02));
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    // Level car at rest: gravity's 9.81 m/s² upwards cancels against the level tilt.
    expectVector(out.trajectory, 0, 0, 0);
    expectVector(out.attitude, 0, 0, 0);
    expectVector(out.handling, 0, 0, 0);
    expectVector(out.fx, 0, 0, 0);
    // No new sample: valid false, the vectors as they were.
    d.output.trajectory.set(5, 5, 5);
    EXPECT_FALSE(d.step(nullptr).valid);
    expectVector(d.output.trajectory, 5, 5, 5);
}

TEST(IRacingTelemetryDecoderTest, SamplesTooCloseInTimeOrOffTrackAreNotValid) {
    Decoding d;
    d.step(at(2.0));
    EXPECT_FALSE(d.step(at(2.01)).valid);  // 2.01 - 2.0 is just below 0.01 in double precision
    EXPECT_FALSE(d.step(at(2.015)).valid);
    EXPECT_TRUE(d.step(at(2.03)).valid);
    IRacingSample off = at(2.05);
    off.onTrack = false;
    EXPECT_FALSE(d.step(off).valid);
}

TEST(IRacingTelemetryDecoderTest, GapsAndRateJumpsAskForHolds) {
    Decoding d;
    d.step(at(1.0));
    const auto& gap = d.step(at(1.2));
    ASSERT_TRUE(gap.valid);
    EXPECT_TRUE(gap.hold);
    EXPECT_FLOAT_EQ(gap.holdTime, 1.0f);
    // 1.5 rad/s more pitch rate in 0.02 s gives |alpha|² = 75² = 5625, no hold; 2.5 rad/s more
    // gives 125² = 15625, above 10000.
    IRacingSample small = at(1.22);
    small.pitchRate = 1.5f;
    EXPECT_FALSE(d.step(small).hold);
    IRacingSample jump = at(1.24);
    jump.pitchRate = 4.0f;
    const auto& out = d.step(jump);
    ASSERT_TRUE(out.valid);
    EXPECT_TRUE(out.hold);
    EXPECT_FLOAT_EQ(out.holdTime, 0.1f);
    // alpha = (125, 0, 0) rad/s²: crossed with the lever (0, 0.9, 0.45).
    expectVector(out.handling, 0, -125.0f * 0.45f * perG, 125.0f * 0.9f * perG, 1e-2f);
}

TEST(IRacingTelemetryDecoderTest, DriftTakesAwayPartOfTheLateralForce) {
    struct Case {
        const char* what;
        float vx, vy;
        float lateral;
        float expected;  // trajectory.x
    } cases[] = {
        {"slow", 9.9f * std::cos(0.2f), -9.9f * std::sin(0.2f), 9.81f, 1.0f},
        {"one degree", 20.0f * std::cos(0.0174f), -20.0f * std::sin(0.0174f), 9.81f, 1.0f},
        // Five degrees and more: k = 1, c = |1| * 0.75.
        {"six degrees", 20.0f * std::cos(0.1047f), -20.0f * std::sin(0.1047f), 9.81f, 0.25f},
        {"six degrees the other way", 20.0f * std::cos(0.1047f), 20.0f * std::sin(0.1047f), -9.81f, -0.25f},
        // Against the lateral force the correction is not applied.
        {"sliding against the force", 20.0f * std::cos(0.1047f), 20.0f * std::sin(0.1047f), 9.81f, 1.0f},
        // Three degrees: s = (3 - 1) / 4 = 0.5, k = 0.25, c = max(0.1, 0.2) * 0.75 * 0.25.
        {"three degrees, small force", 20.0f * std::cos(0.05236f), -20.0f * std::sin(0.05236f), 0.981f, 0.1f - 0.0375f},
    };
    for (const Case& c : cases) {
        Decoding d;
        IRacingSample s = at(1.0);
        s.vx = c.vx;
        s.vy = c.vy;
        s.lateral = c.lateral;
        d.step(s);
        s.time = 1.02;
        const auto& out = d.step(s);
        ASSERT_TRUE(out.valid) << c.what;
        EXPECT_NEAR(out.trajectory.x, c.expected, 2e-3f) << c.what;
    }
}

TEST(IRacingTelemetryDecoderTest, AttitudeFollowsPitchAndRollWhateverTheYaw) {
    for (float yaw : {0.0f, 1.0f, -2.5f}) {
        Decoding d;
        IRacingSample s = at(1.0);
        s.pitch = 0.2f;
        s.roll = -0.3f;
        s.yaw = yaw;
        s.vertical = 0.0f;
        d.step(s);
        s.time = 1.02;
        const auto& out = d.step(s);
        ASSERT_TRUE(out.valid);
        const float cp = std::cos(0.2f), sp = std::sin(0.2f), sr = std::sin(-0.3f), cr = std::cos(-0.3f);
        expectVector(out.attitude, cp * sr, sp, 1 - cp * cr);
        // The tilt comes out of the trajectory again.
        expectVector(out.trajectory, -cp * sr, -sp, 1 - (1 - cp * cr));
    }
}

TEST(IRacingTelemetryDecoderTest, ANonFiniteFieldMakesTheTickInvalidAndWritesNothing) {
    for (int field = 0; field < 5; ++field) {
        Decoding d;
        d.step(at(1.0));
        IRacingSample s = at(1.02);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        if (field == 4)
            s.time = inf;
        else
            (field == 0 ? s.lateral : field == 1 ? s.pitch : field == 2 ? s.rollRate : s.vy) = field == 3 ? inf : nan;
        d.output.trajectory.set(3, 3, 3);
        EXPECT_FALSE(d.step(s).valid) << field;
        expectVector(d.output.trajectory, 3, 3, 3);
        // The sample was dropped: the next one pairs with the one before it.
        EXPECT_TRUE(d.step(at(1.04)).valid) << field;
    }
}
