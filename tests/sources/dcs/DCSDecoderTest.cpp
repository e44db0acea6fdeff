#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/effects/FXAircraft.h"
#include "sources/dcs/DCSDatagram.h"
#include "sources/dcs/DCSDecoder.h"
#include "tests/engine/effects/ScriptedDraws.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

using core::matrix::GPVector3;
using Source::DCS::DCSDecoder;
using Source::DCS::DCSRecord;
using Source::DCS::parseDCSDatagram;

namespace {

constexpr float perG = 0.101936795f;
const GPVector3 lever(0.0f, 0.97f, 0.25f);

// The twenty numbers of one datagram, D0 to D19.
struct Numbers {
    double d[20] = {};
    Numbers(double type, double time) {
        d[0] = type;
        d[1] = time;
        d[2] = 100.0;  // in the air
        d[7] = 50.0;   // flying at 50 m/s
        d[13] = 1.0;   // 1 G vertical at rest
        d[18] = d[19] = 0.5;
    }
    std::string text() const {
        std::string t;
        for (int i = 0; i < 20; ++i) {
            char number[40];
            std::snprintf(number, sizeof number, "%.9g", d[i]);
            t += number;
            t += (i % 3 == 0) ? "; " : " ";
        }
        return t;
    }
};

bool parse(const std::string& text, DCSRecord& record) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return parseDCSDatagram(bytes.data(), bytes.size(), record);
}

// One tick 10 ms after the last; the datagrams arrive in order.
Source::SourceOutput tick(testsupport::FakeClock& clock, DCSDecoder& decoder, const std::vector<std::string>& datagrams,
                          Source::SourceOutput output = Source::SourceOutput()) {
    clock.advanceSeconds(0.01);
    bool kept = false;
    for (const auto& d : datagrams) {
        const std::vector<std::uint8_t> bytes(d.begin(), d.end());
        kept = decoder.accept(bytes.data(), bytes.size()) || kept;
    }
    if (kept)
        decoder.computeOutput(output);
    else
        decoder.computeWithoutDatagram(output);
    return output;
}

Source::SourceOutput tick(testsupport::FakeClock& clock, DCSDecoder& decoder, const Numbers& n) {
    return tick(clock, decoder, {n.text()});
}

void expectNear(const GPVector3& actual, const GPVector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(DCSDatagramTest, TwentyNumbersMakeARecord) {
    Numbers n(9, 12.5);
    for (int i = 2; i < 18; ++i)
        n.d[i] = i * 1.5;
    n.d[18] = 0.25;
    n.d[19] = 0.75;
    DCSRecord r;
    ASSERT_TRUE(parse(n.text(), r));
    EXPECT_EQ(r.type, 9);
    EXPECT_EQ(r.modelTime(), 12.5f);
    EXPECT_EQ(r.value[17], 25.5f);
    EXPECT_EQ(r.engineFraction, 0.5f);
    // Letters after a number: the number.
    ASSERT_TRUE(parse("3 1.5 2x;4 5 6;7 8 9 10 11 12 13 14 15 16 17 18 19 20kg", r));
    EXPECT_EQ(r.height(), 2.0f);
    EXPECT_EQ(r.engineFraction, 19.5f);
}

TEST(DCSDatagramTest, OtherCountsAndNonNumbersAreRefused) {
    const std::string twenty = Numbers(1, 2).text();
    const char* refused[] = {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 nan",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 inf",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 -inf",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 1e999",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 -1e39",
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 x20",
                             ""};
    for (const char* text : refused) {
        DCSRecord r;
        r.engineFraction = 7.0f;
        EXPECT_FALSE(parse(text, r)) << text;
        EXPECT_EQ(r.engineFraction, 7.0f) << text;
    }
    DCSRecord r;
    EXPECT_TRUE(parse(twenty, r));
}

TEST(DCSDatagramTest, TextEndsAtTheDatagramsLengthOrItsFirstZeroByte) {
    // A full 512-byte buffer without a terminator: 20 numbers and blanks, then a 21st number
    // in the buffer's last byte.
    std::string full = Numbers(3, 4).text();
    full.append(512 - full.size(), ' ');
    ASSERT_EQ(full.size(), 512u);
    DCSRecord r;
    ASSERT_TRUE(parse(full, r));
    EXPECT_EQ(r.type, 3);
    full[511] = '7';
    EXPECT_FALSE(parse(full, r));

    std::string zero = Numbers(5, 6).text();
    zero += '\0';
    zero += "1 2 3";
    ASSERT_TRUE(parse(zero, r));
    EXPECT_EQ(r.type, 5);
}

TEST(DCSDatagramTest, TheTypeIsClassifiedOnTheFloat) {
    struct Case {
        float d0;
        std::int32_t type;
    } cases[] = {
        {-1.0f, -1},
        {-1.5f, -1},
        {-0.5f, 0},
        {0.0f, 0},
        {9.9f, 9},
        {17.9f, 17},
        {18.0f, DCSRecord::otherType},
        {-2.0f, DCSRecord::otherType},
        {1e30f, DCSRecord::otherType},
        {-1e30f, DCSRecord::otherType},
        {3e9f, DCSRecord::otherType},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DCSRecord::classifyType(c.d0), c.type) << c.d0;
}

TEST(DCSDecoderTest, TwoAircraftDatagramsGiveTheOutput) {
    testsupport::FakeClock clock;
    testsupport::CapturingLogger::install();
    DCSDecoder decoder(lever);
    Numbers n(20, 10.0);                          // a type outside the table: no effects, no softening
    EXPECT_FALSE(tick(clock, decoder, n).valid);  // primes the history
    n.d[1] = 10.01;
    n.d[12] = 0.2;
    n.d[13] = 1.5;
    n.d[14] = -0.1;
    n.d[11] = 0.05;  // rotation rate about x changes by 0.05 rad/s in 0.01 s
    const auto out = tick(clock, decoder, n);
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    expectNear(out.trajectory, GPVector3(0.1f, -0.2f, -0.5f), 1e-6f);
    // w = (5, 0, 0): r x w / g.
    expectNear(out.handling, GPVector3(0.0f, 0.25f * 5.0f * perG, -0.97f * 5.0f * perG), 2e-3f);
    EXPECT_EQ(out.fx.lengthSquared(), 0.0f);
    EXPECT_EQ(out.attitude.lengthSquared(), 0.0f);

    // The same model time again: nothing new.
    EXPECT_FALSE(tick(clock, decoder, n).valid);
    // A step of 0.5 s in model time holds.
    n.d[1] = 10.51;
    const auto jump = tick(clock, decoder, n);
    ASSERT_TRUE(jump.valid);
    EXPECT_TRUE(jump.hold);
    EXPECT_EQ(jump.holdTime, 1.0f);
}

TEST(DCSDecoderTest, OnlyTheLastDatagramOfATickIsRead) {
    testsupport::FakeClock clock;
    DCSDecoder decoder(lever);
    Numbers n(20, 1.0);
    tick(clock, decoder, n);
    Numbers lost(20, 1.01);
    lost.d[14] = 5.0;
    n.d[1] = 1.02;
    const auto out = tick(clock, decoder, {lost.text(), n.text()});
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.trajectory.x, 0.0f);
}

TEST(DCSDecoderTest, BetweenDatagramsTheLastOutputIsRepeatedForAQuarterOfASecond) {
    testsupport::FakeClock clock;
    testsupport::CapturingLogger::install();
    DCSDecoder decoder(lever);
    Numbers n(20, 1.0);
    tick(clock, decoder, n);
    n.d[1] = 1.5;  // holds
    n.d[14] = -0.3;
    const auto out = tick(clock, decoder, n);
    ASSERT_TRUE(out.valid && out.hold);
    // 0.2 s of silence: the same output, without asking for the hold again.
    Source::SourceOutput repeated;
    for (int i = 0; i < 20; ++i)
        repeated = tick(clock, decoder, {}, repeated);
    EXPECT_TRUE(repeated.valid);
    EXPECT_FALSE(repeated.hold);
    EXPECT_EQ(repeated.trajectory.x, 0.3f);
    // Parsing failures and datagrams without an aircraft count as silence too.
    repeated = tick(clock, decoder, {"garbage"}, repeated);
    EXPECT_TRUE(repeated.valid);
    Numbers absent(20, -1.0);
    repeated = tick(clock, decoder, absent);
    EXPECT_TRUE(repeated.valid);
    // At 0.3 s the record is invalid, until an aircraft datagram arrives.
    for (int i = 0; i < 8; ++i)
        repeated = tick(clock, decoder, {}, repeated);
    EXPECT_FALSE(repeated.valid);
    n.d[1] = 1.51;
    EXPECT_TRUE(tick(clock, decoder, n).valid);
}

TEST(DCSDecoderTest, ADatagramWithoutAnAircraftIsLoggedAndStartsNothing) {
    testsupport::FakeClock clock;
    auto* log = testsupport::CapturingLogger::install();
    DCSDecoder decoder(lever);
    EXPECT_FALSE(tick(clock, decoder, Numbers(3, -1.0)).valid);
    EXPECT_TRUE(log->contains("Plane not present"));
    EXPECT_FALSE(tick(clock, decoder, {}).valid);
}

TEST(DCSDecoderTest, EffectsAndGroundSofteningFollowTheType) {
    struct Case {
        const char* what;
        double type, height, speed;
        bool effects;
        float mass, enginePercent;
        std::int32_t surface;
        float further2;
        float trajectoryScale, handlingScale;
    } cases[] = {
        {"type 9 at full engine", 9, 100, 50, true, 7000, 110, 0, 6, 1, 1},
        {"type 2 at half its height, 5 m/s", 2, 1.7, 5, true, 3400, 50, 2, 6, 0.2f * 0.25f, 0.2f * 0.25f},
        {"type 15 standing", 15, 1.25, 0, true, 3300, 50, 2, 1, 0.2f, 0.2f},
        {"type 6 in the air", 6, 100, 50, true, 9300, 50, 0, 1, 1, 1},
        {"generic at 6 m", -1, 6, 50, true, 5000, 50, 0, 1, 1, 1},
        {"generic at 3 m, 5 m/s", -1, 3, 5, true, 5000, 50, 2, 1, 0.3f * 0.25f, 0.3f},
        {"type 20", 20, 1, 0, false, 0, 0, 0, 0, 1, 1},
        {"type 1e30", 1e30, 1, 0, false, 0, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        testsupport::FakeClock clock;
        ScriptedDraws draws({0.5f});  // every generator plays the same segments
        DCSDecoder decoder(lever);
        Numbers n(c.type, 1.0);
        n.d[2] = c.height;
        n.d[7] = c.speed;
        n.d[15] = 3.0;
        n.d[16] = 4.0;  // e = 5
        const bool full = c.enginePercent == 110;
        if (full)
            n.d[18] = n.d[19] = 1.0;
        n.d[12] = 0.5;
        tick(clock, decoder, n);  // primes the history; the generator has not run yet
        Source::FX::FXAircraft reference;
        n.d[1] = 1.01;
        n.d[11] = 0.1;
        const auto out = tick(clock, decoder, n);
        if (c.effects)
            reference.update(c.mass, c.speed, c.enginePercent, c.surface, 5.0f, c.further2);
        ASSERT_TRUE(out.valid) << c.what;
        EXPECT_EQ(out.fx.x, reference.getFX().x) << c.what;
        EXPECT_EQ(out.fx.z, reference.getFX().z) << c.what;
        EXPECT_NEAR(out.trajectory.y, -0.5f * c.trajectoryScale, 1e-5f) << c.what;
        EXPECT_NEAR(out.handling.z, -0.97f * 10.0f * perG * c.handlingScale, 1e-4f) << c.what;

        // Repeated ticks keep the effects running for table and generic types only.
        const auto repeated = tick(clock, decoder, {}, out);
        if (c.effects)
            reference.refresh();
        EXPECT_TRUE(repeated.valid);
        EXPECT_EQ(repeated.fx.y, reference.getFX().y) << c.what;
    }
}

TEST(DCSDecoderTest, OverflowingValuesGiveNoRecord) {
    testsupport::FakeClock clock;
    DCSDecoder decoder(lever);
    Numbers n(20, 1.0);
    n.d[11] = -3e38;
    tick(clock, decoder, n);
    n.d[1] = 1.0000001;
    n.d[11] = 3e38;
    Source::SourceOutput before;
    before.trajectory = GPVector3(1, 2, 3);
    const auto out = tick(clock, decoder, {n.text()}, before);
    EXPECT_FALSE(out.valid);
    EXPECT_EQ(out.trajectory.y, 2.0f);
}
