#include "core/records/TearFree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/records/XPlaneTelemetry.h"

using core::records::readTearFree;
using core::records::writeTearFree;

namespace {

// A record whose counter is not first, as in the Aerofly plug-in's record.
struct TrailingCounterRecord {
    float values[29];
    std::int32_t counter;
};
static_assert(offsetof(TrailingCounterRecord, counter) == 116);

// The shared bytes, aligned as a mapped view is.
template <typename Record>
struct alignas(64) Shared {
    unsigned char bytes[sizeof(Record)] = {};
    std::int32_t counterAt(std::size_t offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
};

}  // namespace

TEST(TearFree, ARecordWrittenIsReadBackWhole) {
    Shared<XPlaneTelemetry> shared;
    XPlaneTelemetry record{};
    record.counter = 7;
    record.elapsed = 0.25f;
    record.windSpeed = 3.5f;
    record.paused = 1;
    writeTearFree(shared.bytes, record);
    EXPECT_EQ(std::memcmp(shared.bytes, &record, sizeof record), 0);

    XPlaneTelemetry copy{};
    ASSERT_TRUE(readTearFree(shared.bytes, copy));
    EXPECT_EQ(std::memcmp(&copy, &record, sizeof record), 0);
}

TEST(TearFree, ACounterAwayFromTheStartIsFoundAtItsOffset) {
    Shared<TrailingCounterRecord> shared;
    TrailingCounterRecord record{};
    for (int i = 0; i < 29; ++i) {
        record.values[i] = static_cast<float>(i) + 0.5f;
    }
    record.counter = -3;  // any value but 0 marks a record
    writeTearFree(shared.bytes, record);
    EXPECT_EQ(shared.counterAt(116), -3);

    TrailingCounterRecord copy{};
    ASSERT_TRUE(readTearFree(shared.bytes, copy));
    EXPECT_EQ(std::memcmp(&copy, &record, sizeof record), 0);
}

TEST(TearFree, ACounterOfZeroIsNoSettledRecordAndLeavesTheCopyAlone) {
    Shared<XPlaneTelemetry> shared;  // nothing written yet
    XPlaneTelemetry copy{};
    copy.elapsed = 9.0f;
    EXPECT_FALSE(readTearFree(shared.bytes, copy));
    EXPECT_EQ(copy.elapsed, 9.0f);

    // A writer stopped between its two counter stores leaves 0: the half-written fields
    // are never taken.
    XPlaneTelemetry record{};
    record.counter = 5;
    writeTearFree(shared.bytes, record);
    std::memset(shared.bytes, 0, sizeof(std::int32_t));
    shared.bytes[8] = 0x7f;
    EXPECT_FALSE(readTearFree(shared.bytes, copy));
    EXPECT_EQ(copy.elapsed, 9.0f);

    // A record whose own counter is 0 stays "no data".
    record.counter = 0;
    writeTearFree(shared.bytes, record);
    EXPECT_FALSE(readTearFree(shared.bytes, copy));
}

TEST(TearFree, PublishedCounterWrapsWithoutOverflowAndSkipsZero) {
    using core::records::nextPublishedCounter;
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t counter;
        std::int32_t next;
    } cases[] = {{0, 1}, {1, 2}, {largest - 1, largest}, {largest, smallest}, {-2, -1}, {-1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(nextPublishedCounter(c.counter), c.next) << "after " << c.counter;
    }
}
