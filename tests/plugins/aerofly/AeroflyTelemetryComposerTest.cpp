#include "plugins/aerofly/AeroflyTelemetryComposer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/aerofly/AeroflyMessageList.h"
#include "tests/plugins/aerofly/AeroflyStream.h"

using Plugin::Aerofly::AeroflyMessageList;
using Plugin::Aerofly::AeroflyTelemetryComposer;
using namespace aeroflytest;

namespace {

class Composer : public testing::Test {
protected:
    bool update(const Stream& s, double dt = 0.02) {
        list.read(s.bytes.data(), static_cast<std::uint32_t>(s.bytes.size()), s.messages);
        return composer.compose(dt, list.messages());
    }
    const AeroflyTelemetry& r() const { return composer.record(); }
    std::string name() const { return std::string(r().aircraftName, strnlen(r().aircraftName, 32)); }

    AeroflyMessageList list;
    AeroflyTelemetryComposer composer;
};

}  // namespace

TEST_F(Composer, EightKnownMessagesFillTheRecord) {
    EXPECT_TRUE(update(flight(0.1, -0.2, "b747"), 1.0 / 60.0));
    EXPECT_EQ(r().counter, 0);
    EXPECT_EQ(r().dt, static_cast<float>(1.0 / 60.0));
    EXPECT_EQ(r().pitch, 0.1f);
    EXPECT_EQ(r().bank, -0.2f);
    EXPECT_EQ(r().velocity.x, 50.0f);
    EXPECT_EQ(r().velocity.y, 1.0f);
    EXPECT_EQ(r().velocity.z, -2.0f);
    EXPECT_EQ(r().angularVelocity.x, 0.1f);
    EXPECT_EQ(r().angularVelocity.z, 0.3f);
    EXPECT_EQ(r().engineLevel, 0.75f);
    EXPECT_EQ(r().valueDifference, 3.5f);
    EXPECT_EQ(r().suspendFlag, 0.0f);
    EXPECT_EQ(r().groundFlag, 0.0f);
    EXPECT_EQ(name(), "b747");
    const AeroflyTelemetry zero{};
    EXPECT_EQ(std::memcmp(r().reserved, zero.reserved, sizeof zero.reserved), 0);
}

TEST_F(Composer, EveryUpdateRaisesTheCounterPublishedOrNot) {
    Stream seven;
    seven.scalar(pitch, 0.1)
        .scalar(bank, 0.2)
        .scalar(valueA, 1)
        .scalar(valueB, 2)
        .scalar(engineLevel, 1)
        .narrowName("x")
        .message(onGround, 64);
    EXPECT_FALSE(update(seven));
    EXPECT_EQ(r().counter, 0);
    EXPECT_FALSE(update(Stream{}));
    EXPECT_EQ(r().counter, 1);
    EXPECT_TRUE(update(Stream(seven).message(suspended, 64)));
    EXPECT_EQ(r().counter, 2);
    EXPECT_EQ(r().suspendFlag, 1.0f);
    EXPECT_EQ(r().groundFlag, 1.0f);
}

TEST_F(Composer, AVectorWithoutItsFlagNeitherWritesNorCounts) {
    Stream s = flight(0.1, 0.2);
    s.vector(velocity, 9, 9, 9, 0);
    EXPECT_TRUE(update(s));
    EXPECT_EQ(r().velocity.x, 50.0f);  // the earlier, flagged one stays

    Stream unflagged;
    unflagged.scalar(pitch, 0.1)
        .scalar(bank, 0.2)
        .scalar(valueA, 1)
        .scalar(valueB, 2)
        .scalar(engineLevel, 1)
        .narrowName("x")
        .vector(angularVelocity, 1, 2, 3)
        .vector(velocity, 4, 5, 6, vectorFlag >> 1);
    EXPECT_FALSE(update(unflagged));
    EXPECT_EQ(r().velocity.x, 0.0f);
    EXPECT_EQ(r().angularVelocity.x, 1.0f);
}

TEST_F(Composer, ValueDifferenceNeedsBothValues) {
    Stream onlyA;
    onlyA.scalar(valueA, 4.0);
    update(onlyA);
    EXPECT_EQ(r().valueDifference, 0.0f);
    Stream onlyB;
    onlyB.scalar(valueB, 4.0);
    update(onlyB);
    EXPECT_EQ(r().valueDifference, 0.0f);
    // A value of -1 is a value like any other.
    Stream both;
    both.scalar(valueB, 2.0).scalar(valueA, -1.0);
    update(both);
    EXPECT_EQ(r().valueDifference, 3.0f);
    // The later of two equal identifiers wins.
    both.scalar(valueA, 7.0);
    update(both);
    EXPECT_EQ(r().valueDifference, 5.0f);
}

TEST_F(Composer, AMessageOfSixtyFourBytesReadsZeroAndFlagsNeedOnlyPresence) {
    Stream s;
    s.message(pitch, 64, Stream::doubles({1.5}))
        .message(suspended, 72, Stream::doubles({0.0}))
        .message(onGround, 72, Stream::doubles({0.0}));
    update(s);
    EXPECT_EQ(r().pitch, 0.0f);
    EXPECT_EQ(r().suspendFlag, 1.0f);
    EXPECT_EQ(r().groundFlag, 1.0f);
}

struct NameCase {
    const char* what;
    Stream stream;
    std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class ComposerName : public Composer, public testing::WithParamInterface<NameCase> {};

TEST_P(ComposerName, IsStoredAsZeroTerminatedText) {
    const NameCase& c = GetParam();
    Stream s = c.stream;
    update(s);
    EXPECT_EQ(name(), c.expected) << c.what;
    // The name never runs into the reserved bytes.
    EXPECT_EQ(r().aircraftName[31], '\0') << c.what;
    const AeroflyTelemetry zero{};
    EXPECT_EQ(std::memcmp(r().reserved, zero.reserved, sizeof zero.reserved), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerName,
    testing::Values(NameCase{"8-bit", Stream().narrowName("extra330"), "extra330"},
                    NameCase{"16-bit with a wide character", Stream().wideName({'f', 0x263A, '1', '8'}), "f?18"},
                    NameCase{"40 8-bit characters", Stream().narrowName(std::string(40, 'n')), std::string(31, 'n')},
                    NameCase{"32 16-bit characters", Stream().wideName(std::vector<std::uint16_t>(32, 'w')),
                             std::string(31, 'w')},
                    NameCase{"another value type", Stream().message(aircraftName, 72, {'a', 'b', 0}, 3), ""},
                    NameCase{"missing", Stream().scalar(pitch, 1.0), ""}));

TEST_F(Composer, ANameOfAnotherTypeStillCounts) {
    Stream s;
    s.scalar(pitch, 0.1)
        .scalar(bank, 0.2)
        .scalar(valueA, 1)
        .scalar(valueB, 2)
        .scalar(engineLevel, 1)
        .vector(velocity, 1, 2, 3)
        .vector(angularVelocity, 1, 2, 3)
        .message(aircraftName, 72, {'a', 0}, 1);
    EXPECT_TRUE(update(s));
    EXPECT_EQ(name(), "");
}
