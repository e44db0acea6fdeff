#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ScriptedDraws.h"
#include "engine/effects/FXDataReader.h"
#include "engine/effects/FXVariableSpeedReader.h"

using Source::FX::FXDataReader;
using Source::FX::FXSample;
using Source::FX::FXVariableSpeedReader;

namespace {

// Sample i is (i, 0, -i). A NaN sentinel sits just before the table, so that a read before
// the first sample shows on every platform, not only under the address sanitizer.
class IndexTable {
public:
    explicit IndexTable(std::uint32_t count) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        samples.push_back({nan, nan, nan});
        for (std::uint32_t i = 0; i < count; ++i) {
            samples.push_back({static_cast<float>(i), 0.0f, -static_cast<float>(i)});
        }
    }
    const FXSample* data() const { return samples.data() + 1; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(samples.size() - 1); }

private:
    std::vector<FXSample> samples;
};

std::vector<float> walk(FXDataReader& reader, int steps) {
    std::vector<float> xs;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(reader.next());
        xs.push_back(reader.sample.x);
        EXPECT_EQ(reader.sample.z, -reader.sample.x);
        EXPECT_EQ(reader.sample.w, 0.0f);
    }
    return xs;
}

}  // namespace

TEST(FXDataReader, WalksSegmentsJoinedByCrossfades) {
    // 20 samples, segment 6, crossfade 2: draws land at trunc(12 r) + 1.
    ScriptedDraws draws({0.5f, 0.25f, 1.0f});
    IndexTable table(20);
    FXDataReader reader;
    reader.setData(table.data(), table.count(), 6, 2);
    EXPECT_EQ(reader.getPosition(), 7u);
    EXPECT_EQ(reader.getSegmentEnd(), 13u);
    EXPECT_EQ(reader.getJumpTarget(), 4u);
    // Straight to 10, then the crossfade towards 4: weights 0, 0.5, 1; the last blended
    // sample is the jump target itself. After the jump: 3 straight, 3 blended towards 13.
    const std::vector<float> expected = {7, 8, 9, 10, 11, 7.5f, 4, 5, 6, 7, 8, 10.5f, 13};
    EXPECT_EQ(walk(reader, 13), expected);
    EXPECT_EQ(reader.getPosition(), 14u);
    EXPECT_EQ(reader.getSegmentEnd(), 19u);
}

TEST(FXDataReader, WithoutATableNextFailsAndLeavesTheSample) {
    FXDataReader reader;
    reader.sample.x = 3.0f;
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.sample.x, 3.0f);
    reader.setData(nullptr, 10, 2, 1);
    EXPECT_FALSE(reader.next());
    IndexTable table(10);
    reader.setData(table.data(), 0, 2, 1);
    EXPECT_FALSE(reader.next());
}

// A draw of 0 would put the jump target at crossfade - 1 and blend in the sample before
// the table.
TEST(FXDataReader, ZeroDrawsKeepEveryReadInsideTheTable) {
    ScriptedDraws draws({0.0f});
    IndexTable table(20);
    FXDataReader reader;
    reader.setData(table.data(), table.count(), 6, 2);
    EXPECT_GE(reader.getJumpTarget(), reader.getCrossfade());
    for (float x : walk(reader, 200)) {
        ASSERT_FALSE(std::isnan(x));
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 19.0f);
    }
    // The largest draws end a segment on the last sample at most.
    ScriptedDraws top({1.0f});
    FXDataReader high;
    high.setData(table.data(), table.count(), 6, 2);
    for (float x : walk(high, 200)) {
        ASSERT_LE(x, 19.0f);
    }
}

TEST(FXDataReader, ZeroCrossfadeIsAPlainJump) {
    // 20 samples, segment 6, no crossfade: draws land at trunc(14 r) - 1, at least 0.
    ScriptedDraws draws({0.5f, 0.25f, 0.0f});
    IndexTable table(20);
    FXDataReader reader;
    reader.setData(table.data(), table.count(), 6, 0);
    EXPECT_EQ(reader.getPosition(), 6u);
    EXPECT_EQ(reader.getJumpTarget(), 2u);
    const std::vector<float> expected = {6, 7, 8, 9, 10, 11, 2, 3, 4, 5, 6, 7, 0};
    EXPECT_EQ(walk(reader, 13), expected);
}

TEST(FXVariableSpeedReader, InterpolatesHoldsAndStepsBySpeed) {
    ScriptedDraws draws({0.0f});
    IndexTable table(1000);
    // One segment longer than the walk: no jumps.
    FXVariableSpeedReader reader;
    EXPECT_TRUE(reader.setData(table.data(), table.count(), false, 900, 1));
    const float start = reader.getReader().sample.x - 1.0f;  // the first primed sample

    reader.setSpeed(0.25f);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(reader.next());
        EXPECT_FLOAT_EQ(reader.output.x, start + 0.25f * i);
    }
    reader.setSpeed(0.0f);
    for (int i = 0; i < 3; ++i) {
        reader.next();
        EXPECT_FLOAT_EQ(reader.output.x, start + 1.0f);
    }
    // 2.5 samples a call: 2 and 3 steps in turn.
    reader.setSpeed(2.5f);
    float position = static_cast<float>(reader.getReader().getPosition());
    const int steps[] = {2, 3, 2, 3};
    for (int s : steps) {
        reader.next();
        const float now = static_cast<float>(reader.getReader().getPosition());
        EXPECT_EQ(now - position, static_cast<float>(s));
        position = now;
    }
    reader.setSpeed(-3.0f);
    EXPECT_EQ(reader.getSpeed(), 0.0f);
}

TEST(FXVariableSpeedReader, AveragingTakesTheMeanOfTheSamplesSteppedOver) {
    ScriptedDraws draws({0.0f});
    IndexTable table(1000);
    FXVariableSpeedReader plain;
    FXVariableSpeedReader averaged;
    plain.setData(table.data(), table.count(), false, 900, 1);
    averaged.setData(table.data(), table.count(), true, 900, 1);
    const float s = averaged.getReader().sample.x - 1.0f;
    plain.setSpeed(2.0f);
    averaged.setSpeed(2.0f);
    plain.next();
    averaged.next();
    EXPECT_FLOAT_EQ(plain.output.x, s + 2.0f);
    // Stepped over s + 1 and s + 2, interpolated s + 2.
    EXPECT_FLOAT_EQ(averaged.output.x, s + 5.0f / 3.0f);
}

// An infinite or huge speed must not hold the caller in next.
TEST(FXVariableSpeedReader, GarbageSpeedsAreZeroedOrCapped) {
    IndexTable table(1000);
    FXVariableSpeedReader reader;
    reader.setData(table.data(), table.count(), true, 200, 10);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float speed : {inf, nan, 1e30f, 1e9f}) {
        reader.setSpeed(speed);
        EXPECT_LE(reader.getSpeed(), FXVariableSpeedReader::maximumSpeed) << speed;
        EXPECT_TRUE(reader.next());
        EXPECT_TRUE(std::isfinite(reader.output.x));
    }
    reader.setSpeed(1e30f);
    EXPECT_EQ(reader.getSpeed(), FXVariableSpeedReader::maximumSpeed);
    reader.setSpeed(5.0f);
    EXPECT_EQ(reader.getSpeed(), 5.0f);
}

// The standard draws cover [0, 1] on every C library (RAND_MAX differs): jump targets
// spread over the table instead of piling up at one end.
TEST(FXDataReader, StandardDrawsSpreadOverTheTable) {
    IndexTable table(1000);
    double sum = 0.0;
    std::uint32_t lowest = 1000;
    std::uint32_t highest = 0;
    const int readers = 400;
    for (int i = 0; i < readers; ++i) {
        FXDataReader reader;
        reader.setData(table.data(), table.count(), 100, 10);
        const std::uint32_t target = reader.getJumpTarget();
        ASSERT_GE(target, 10u);
        ASSERT_LE(target + 100, 999u);
        sum += target;
        lowest = std::min(lowest, target);
        highest = std::max(highest, target);
    }
    // Uniform over 10 ... 899: mean 454.5.
    EXPECT_NEAR(sum / readers, 454.5, 60.0);
    EXPECT_LT(lowest, 200u);
    EXPECT_GT(highest, 700u);
}
