#include "plugins/aerofly/AeroflyMessageList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/plugins/aerofly/AeroflyStream.h"

using Plugin::Aerofly::AeroflyMessageList;
using namespace aeroflytest;

namespace {

std::vector<std::uint8_t> payloadOf(const AeroflyMessage& m) {
    return {m.payload, m.payload + sizeof m.payload};
}

std::vector<std::uint8_t> filled(std::size_t n, std::uint8_t first) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = static_cast<std::uint8_t>(first + i);
    }
    return v;
}

}  // namespace

TEST(AeroflyMessageList, ReadsHeadsUnchangedAndPayloadsBySize) {
    Stream s;
    s.message(pitch, 64, filled(64, 1)).message(bank, 80, filled(16, 1)).message(valueA, 128, filled(64, 1));
    AeroflyMessageList list;
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), s.messages);
    ASSERT_EQ(list.messages().size(), 3u);

    const AeroflyMessage& noPayload = list.messages()[0];
    EXPECT_EQ(std::memcmp(&noPayload, s.bytes.data(), 64), 0);
    EXPECT_EQ(noPayload.size, 64);
    EXPECT_EQ(noPayload.identifier, pitch);
    EXPECT_EQ(payloadOf(noPayload), std::vector<std::uint8_t>(64, 0));

    std::vector<std::uint8_t> sixteen = filled(16, 1);
    sixteen.resize(64, 0);
    EXPECT_EQ(list.messages()[1].identifier, bank);
    EXPECT_EQ(payloadOf(list.messages()[1]), sixteen);
    EXPECT_EQ(list.messages()[2].identifier, valueA);
    EXPECT_EQ(payloadOf(list.messages()[2]), filled(64, 1));
}

TEST(AeroflyMessageList, ReadsNoMoreThanTheAnnouncedCount) {
    Stream s = flight(0.1, 0.2);
    AeroflyMessageList list;
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), 3);
    EXPECT_EQ(list.messages().size(), 3u);
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), 0);
    EXPECT_TRUE(list.messages().empty());
}

struct BoundsCase {
    const char* what;
    std::uint32_t streamSize;  // bytes of the built stream handed over
    std::uint32_t count;       // announced
    std::size_t expected;      // messages read
    std::size_t payloadBytes;  // of the last message read, taken from the stream
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.what;
}

class AeroflyMessageListBounds : public testing::TestWithParam<BoundsCase> {};

// Two messages of 72 and 100 bytes: the second's head ends at 136, its payload at 172.
TEST_P(AeroflyMessageListBounds, ReadsOnlyInsideTheStream) {
    const BoundsCase& c = GetParam();
    Stream s;
    s.message(pitch, 72, filled(8, 1)).message(bank, 100, filled(36, 1));
    std::vector<std::uint8_t> bytes(s.bytes.begin(), s.bytes.begin() + c.streamSize);
    AeroflyMessageList list;
    list.read(bytes.data(), c.streamSize, c.count);
    ASSERT_EQ(list.messages().size(), c.expected) << c.what;
    if (c.expected > 0) {
        std::vector<std::uint8_t> payload = filled(c.payloadBytes, 1);
        payload.resize(64, 0);
        EXPECT_EQ(payloadOf(list.messages().back()), payload) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AeroflyMessageListBounds,
                         testing::Values(BoundsCase{"whole stream, more announced", 172, 1000, 2, 36},
                                         BoundsCase{"second payload cut short", 150, 2, 2, 14},
                                         BoundsCase{"second head cut short", 135, 2, 1, 8},
                                         BoundsCase{"second head exactly", 136, 2, 2, 0},
                                         BoundsCase{"first payload cut short", 68, 2, 1, 4},
                                         BoundsCase{"no whole head", 63, 2, 0, 0},
                                         BoundsCase{"empty stream", 0, 5, 0, 0}));

TEST(AeroflyMessageList, StepsOverALongMessageBySize) {
    // A payload that looks like a message head must not be read as one.
    Stream inner;
    inner.message(suspended, 64);
    std::vector<std::uint8_t> payload = filled(64, 1);
    payload.insert(payload.end(), inner.bytes.begin(), inner.bytes.end());
    Stream s;
    s.message(velocity, 200, payload).scalar(pitch, 0.5);
    AeroflyMessageList list;
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), 2);
    ASSERT_EQ(list.messages().size(), 2u);
    EXPECT_EQ(payloadOf(list.messages()[0]), filled(64, 1));
    EXPECT_EQ(list.messages()[1].identifier, pitch);
}

TEST(AeroflyMessageList, AShortSizeStepsOverAHeadAndAFullPayload) {
    Stream s;
    s.message(pitch, 10);
    const std::vector<std::uint8_t> payload = filled(64, 1);
    s.bytes.insert(s.bytes.end(), payload.begin(), payload.end());
    s.scalar(bank, 0.5);
    AeroflyMessageList list;
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), 2);
    ASSERT_EQ(list.messages().size(), 2u);
    EXPECT_EQ(list.messages()[0].size, 10);
    EXPECT_EQ(payloadOf(list.messages()[0]), filled(64, 1));
    EXPECT_EQ(list.messages()[1].identifier, bank);
}

TEST(AeroflyMessageList, ASizePastTheEndEndsTheStream) {
    Stream s;
    s.message(pitch, 72, filled(8, 1));
    s.bytes[2] = 0xFF;  // size 65535 in a 72-byte stream
    s.bytes[3] = 0xFF;
    AeroflyMessageList list;
    list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), 3);
    ASSERT_EQ(list.messages().size(), 1u);
    std::vector<std::uint8_t> payload = filled(8, 1);
    payload.resize(64, 0);
    EXPECT_EQ(payloadOf(list.messages()[0]), payload);
}

TEST(AeroflyMessageList, ANullStreamHasNoMessages) {
    AeroflyMessageList list;
    list.read(nullptr, 1000, 10);
    EXPECT_TRUE(list.messages().empty());
}
