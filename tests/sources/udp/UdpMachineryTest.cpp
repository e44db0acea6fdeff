#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/SlipAngleBlend.h"

using core::matrix::GPVector3;

TEST(ByteReaderTest, ReadsLittleEndianFieldsAtTheirOffsets) {
    // 1.0f is 0x3F800000; -2 as int16 is 0xFFFE; 2023 is 0x07E7.
    const std::uint8_t bytes[] = {0xE7, 0x07, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x78, 0x56, 0x34, 0x12};
    Source::ByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.u16(0), 2023);
    EXPECT_EQ(reader.i16(2), -2);
    EXPECT_EQ(reader.f32(4), 1.0f);
    EXPECT_EQ(reader.u32(8), 0x12345678u);
    EXPECT_EQ(reader.i32(8), 0x12345678);
    EXPECT_EQ(reader.u8(11), 0x12);
    EXPECT_TRUE(reader.ok());
}

TEST(ByteReaderTest, NeverReadsPastTheEnd) {
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    struct Case {
        std::size_t offset;
        int width;
    } cases[] = {{3, 4}, {6, 1}, {5, 2}, {0, 8}, {std::numeric_limits<std::size_t>::max() - 1, 4}};
    for (const Case& c : cases) {
        Source::ByteReader reader(bytes, sizeof bytes);
        const std::uint64_t value = c.width == 1   ? reader.u8(c.offset)
                                    : c.width == 2 ? reader.u16(c.offset)
                                    : c.width == 4 ? reader.u32(c.offset)
                                                   : reader.u64(c.offset);
        EXPECT_EQ(value, 0u) << c.offset;
        EXPECT_FALSE(reader.ok()) << c.offset;
    }
    Source::ByteReader reader(bytes, sizeof bytes);
    EXPECT_TRUE(reader.has(2, 4));
    EXPECT_FALSE(reader.has(3, 4));
    EXPECT_EQ(reader.u16(4), 0x0605);
    EXPECT_TRUE(reader.ok());
    Source::ByteReader empty(nullptr, 10);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.f32(0), 0.0f);
    EXPECT_FALSE(empty.ok());
}

TEST(HoldRequestTest, TheLongestRequestOfATickWins) {
    Source::SourceOutput output;
    output.hold = true;
    output.holdTime = 3.0f;
    Source::beginValidOutput(output);
    EXPECT_TRUE(output.valid);
    EXPECT_FALSE(output.hold);
    EXPECT_EQ(output.holdTime, 0.0f);

    Source::requestHold(output, 1.0f);
    Source::requestHold(output, 0.5f);
    EXPECT_TRUE(output.hold);
    EXPECT_EQ(output.holdTime, 1.0f);
    Source::requestHold(output, 1.5f);
    EXPECT_EQ(output.holdTime, 1.5f);
}

TEST(SlipAngleBlendTest, BlendsTowardsTheSlipAngleAboveTenMetresPerSecond) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        GPVector3 velocity;
        float x;
        float expected;
    } cases[] = {
        {GPVector3(5, 15, 0), 0.2f, 0.442857f},    // slip angle 18.435 degrees, s = 1
        {GPVector3(5, 15, 0), -0.2f, -0.139286f},  // opposite sign: only scaled down
        {GPVector3(5, 5, 0), 0.2f, 0.2f},          // below 10 m/s: unchanged
        {GPVector3(nan, 15, 0), 0.2f, 0.2f},       // not a number: unchanged
        {GPVector3(-1, 20, 0), 0.0f, 0.0f},        // zero stays zero: sign test fails
        {GPVector3(1e30f, 1e30f, 0), 0.2f, 0.2f},  // overflowing length: unchanged
    };
    for (const Case& c : cases) {
        const float result = Source::blendSlipAngle(c.x, c.velocity);
        EXPECT_NEAR(result, c.expected, 2e-6f) << c.velocity.x << " " << c.x;
    }
    // s = angle / 4: a slip angle of about 2.87 degrees gives s = 0.717.
    const float small = Source::blendSlipAngle(0.2f, GPVector3(1, 20, 0));
    const float k = 0.75f * ((0.2f / 0.7f + 0.2f) / 1.2f);
    const float m = static_cast<float>(std::asin(1.0 / std::sqrt(401.0))) * 180.0f / 3.14159f * 0.25f;
    EXPECT_NEAR(small, (1 - k) * 0.2f + k * m, 1e-4f);
}

TEST(HoldRequestTest, EveryTickBeginsWithoutTheLastTicksHold) {
    Source::SourceOutput output;
    Source::beginValidOutput(output);
    Source::requestHold(output, 1.0f);
    Source::beginOutput(output);
    EXPECT_FALSE(output.valid);
    EXPECT_FALSE(output.hold);
    EXPECT_EQ(output.holdTime, 0.0f);
}
