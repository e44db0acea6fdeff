#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "KartKraftFixtures.h"
#include "sources/kartkraft/FlatBufferTable.h"
#include "sources/kartkraft/KKDecoder.h"
#include "tests/sources/kartkraft/KKMessages.h"

using Source::KK::KKMotion;

namespace {

constexpr float perDegree = 0.017453292f;

const float counting[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Reads a copy of exactly the given bytes, so that any read beyond them is caught by the
// address sanitizer.
bool read(const std::vector<std::uint8_t>& bytes, KKMotion& motion) {
    const std::vector<std::uint8_t> copy(bytes);
    return motion.read(copy.data(), copy.size());
}

void expectMotion(const KKMotion& m, const float (&field)[13]) {
    EXPECT_FLOAT_EQ(m.pitch, field[0] * perDegree);
    EXPECT_FLOAT_EQ(m.roll, field[1] * perDegree);
    EXPECT_FLOAT_EQ(m.yaw, field[2] * perDegree);
    EXPECT_EQ(m.acceleration.x, field[3]);
    EXPECT_EQ(m.acceleration.y, field[4]);
    EXPECT_EQ(m.acceleration.z, field[5]);
    EXPECT_EQ(m.velocity.x, field[7]);
    EXPECT_EQ(m.velocity.y, field[8]);
    EXPECT_EQ(m.velocity.z, field[9]);
    EXPECT_FLOAT_EQ(m.further[2], field[12] * perDegree);
}

}  // namespace

TEST(FlatBufferTableTest, MessagesOfTheIndependentEncoderDecode) {
    KKMotion m;
    ASSERT_TRUE(read(kkfixtures::full, m));
    const float full[13] = {2.0f, -3.0f, 45.0f, 1.5f, -2.5f, 9.0f, 0.0f, 10.0f, 0.5f, -0.25f, 1.0f, 2.0f, 3.0f};
    expectMotion(m, full);

    // Absent fields read as 0.
    ASSERT_TRUE(read(kkfixtures::without_field_4, m));
    const float partial[13] = {1.0f, 0, 0, 3.0f, 0.0f, 4.0f, 0, 2.0f, 0, 0, 0, 0, 0};
    expectMotion(m, partial);
    ASSERT_TRUE(read(kkfixtures::empty_motion, m));
    const float none[13] = {};
    expectMotion(m, none);
}

TEST(FlatBufferTableTest, VtablesOnEitherSideOfTheirTableAreFollowed) {
    for (bool after : {true, false}) {
        KKMotion m;
        ASSERT_TRUE(read(kktest::handMessage(counting, after).bytes, m)) << after;
        expectMotion(m, counting);
    }
}

TEST(FlatBufferTableTest, ARootWithoutTheMotionFieldCarriesNoMotion) {
    KKMotion m;
    // flatc's message with field 0 only has a root vtable of 6 bytes.
    EXPECT_FALSE(read(kkfixtures::timestamp_only, m));
    for (std::uint16_t size : {0, 2, 4, 6}) {
        testsupport::Datagram d = kktest::handMessage(counting, true);
        d.u16(kktest::rootVtable, size);
        EXPECT_FALSE(read(d.bytes, m)) << size;
    }
    // A vtable of 7 bytes holds half of field 1's entry: not the field.
    testsupport::Datagram d = kktest::handMessage(counting, true);
    d.u16(kktest::rootVtable, 7);
    EXPECT_FALSE(read(d.bytes, m));
    d.u16(kktest::rootVtable, 8).u16(kktest::rootVtable + 6, 0);  // entry 0: absent
    EXPECT_FALSE(read(d.bytes, m));
}

TEST(FlatBufferTableTest, OffsetsOutsideTheMessageCarryNoMotion) {
    const testsupport::Datagram good = kktest::handMessage(counting, true);
    const std::size_t size = good.size();
    struct Edit {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    } edits[] = {
        {"root offset at the end", 0, static_cast<std::uint32_t>(size)},
        {"root offset far out", 0, UINT32_MAX},
        {"root vtable before the start", 4, 100},
        {"root vtable far after", 4, static_cast<std::uint32_t>(INT32_MIN)},
        {"root vtable half inside", 4, static_cast<std::uint32_t>(4 - static_cast<std::int64_t>(size) + 1)},
        {"motion table beyond the end", kktest::motionReference, static_cast<std::uint32_t>(size)},
        {"motion table far out", kktest::motionReference, UINT32_MAX},
    };
    for (const Edit& e : edits) {
        testsupport::Datagram d = good;
        d.u32(e.offset, e.value);
        KKMotion m;
        EXPECT_FALSE(read(d.bytes, m)) << e.what;
    }
    // A field entry that points past the end of the message.
    testsupport::Datagram d = good;
    d.u16(24 + 56 + 4 + 2 * 7, 0xFFFF);
    KKMotion m;
    EXPECT_FALSE(read(d.bytes, m));
    // A vtable that claims more bytes than the message holds is read as far as its
    // entries for fields 0 to 12 go, which lie inside.
    d = good;
    d.u16(24 + 56, 0xFFF0);
    EXPECT_TRUE(read(d.bytes, m));
    // Nothing at all, and fewer bytes than a root offset.
    EXPECT_FALSE(read({}, m));
    EXPECT_FALSE(read({4, 0, 0}, m));
}

TEST(FlatBufferTableTest, ACutMessageReadsNothingOutsideIt) {
    const std::vector<std::uint8_t> hand = kktest::handMessage(counting, true).bytes;
    for (const auto* message : {&kkfixtures::full, &hand}) {
        KKMotion whole;
        ASSERT_TRUE(read(*message, whole));
        for (std::size_t length = 0; length < message->size(); ++length) {
            const std::vector<std::uint8_t> cut(message->begin(), message->begin() + length);
            KKMotion m;
            // Either no motion, or all of it, when only bytes that are not read were cut.
            if (read(cut, m)) {
                EXPECT_EQ(m.yaw, whole.yaw) << length;
                EXPECT_EQ(m.velocity.z, whole.velocity.z) << length;
                EXPECT_EQ(m.further[2], whole.further[2]) << length;
            }
        }
        const std::vector<std::uint8_t> half(message->begin(), message->begin() + message->size() / 2);
        KKMotion m;
        EXPECT_FALSE(read(half, m));
    }
}

TEST(FlatBufferTableTest, AMotionVtableWithoutEntriesGivesZeros) {
    testsupport::Datagram d = kktest::handMessage(counting, true);
    KKMotion m;
    for (std::uint16_t size : {0, 3, 4, 5}) {
        d.u16(24 + 56, size);
        ASSERT_TRUE(read(d.bytes, m)) << size;
        const float none[13] = {};
        expectMotion(m, none);
    }
}

TEST(FlatBufferTableTest, NonFiniteValuesInUsedFieldsDropTheMessage) {
    const float inf = std::numeric_limits<float>::infinity();
    for (std::size_t k : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
        float field[13] = {};
        field[k] = inf;
        KKMotion m;
        EXPECT_FALSE(read(kktest::handMessage(field, true).bytes, m)) << k;
        field[k] = std::numeric_limits<float>::quiet_NaN();
        EXPECT_FALSE(read(kktest::handMessage(field, true).bytes, m)) << k;
    }
    // Fields 6 and 10 to 12 are not used.
    float field[13] = {};
    field[6] = inf;
    field[11] = inf;
    KKMotion m;
    EXPECT_TRUE(read(kktest::handMessage(field, true).bytes, m));
}
