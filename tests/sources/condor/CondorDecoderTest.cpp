#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/effects/FXAircraft.h"
#include "sources/condor/CondorDatagram.h"
#include "sources/condor/CondorDecoder.h"
#include "tests/engine/effects/ScriptedDraws.h"

using core::matrix::GPVector3;
using Source::Condor::CondorDecoder;
using Source::Condor::CondorRecord;
using Source::Condor::parseCondorDatagram;

namespace {

constexpr float perG = 0.101936795f;
const GPVector3 lever(0.0f, 0.97f, 0.25f);

// Parses a copy of exactly the text's bytes, without a terminator.
bool parse(const std::string& text, CondorRecord& record) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return parseCondorDatagram(bytes.data(), bytes.size(), record);
}

// Exactly the double, as text.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A datagram of the simulator: time in hours, a distinct quaternion per time.
std::string datagram(double hours, const std::string& extra = "", float airspeed = 30.0f) {
    return "time=" + number(hours) + "\nairspeed=" + number(airspeed) + "\nquaternionx=" + number(hours * 1000.0) +
           "\n" + extra;
}

Source::SourceOutput tick(CondorDecoder& decoder, const std::vector<std::string>& datagrams,
                          Source::SourceOutput output = Source::SourceOutput()) {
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

// 10 ms apart, in hours.
double at(int i) {
    return 1.0 + i * 0.01 / 3600.0;
}

}  // namespace

TEST(CondorDatagramTest, LinesGiveKeysAndNumbers) {
    CondorRecord r;
    ASSERT_TRUE(
        parse("time=1.5\n  airspeed = 30.5  \nyaw=0.1\npitch=0.2\nbank=-0.3\naltitude=1200\n"
              "ax=1\nay=2\naz=3\nvx=10\nvy=11\nvz=12\npitchrate=0.4\nrollrate=0.5\nyawrate=0.6\n"
              "quaternionx=0.1\nquaterniony=0.2\nquaternionz=0.3\nquaternionw=0.4\n"
              "unknownkey=99\nno equals sign\n",
              r));
    EXPECT_EQ(r.time, 1.5);
    EXPECT_EQ(r.airspeed, 30.5f);
    EXPECT_EQ(r.altitude, 1200.0f);
    EXPECT_EQ(r.yaw, 0.1f);
    EXPECT_EQ(r.pitch, 0.2f);
    EXPECT_EQ(r.bank, -0.3f);
    EXPECT_EQ(r.acceleration.x, -1.0f);  // x is negated
    EXPECT_EQ(r.acceleration.z, 3.0f);
    EXPECT_EQ(r.velocity.x, -10.0f);
    EXPECT_EQ(r.velocity.y, 11.0f);
    EXPECT_EQ(r.rotationRate.x, 0.4f);
    EXPECT_EQ(r.rotationRate.z, 0.6f);
    EXPECT_EQ(r.quaternion[3], 0.4f);
}

TEST(CondorDatagramTest, TextEndsAtTheDatagramsLengthOrItsFirstZeroByte) {
    CondorRecord r;
    // A full buffer without a terminator: the last line ends with the datagram.
    std::string full = "yaw=0.5\n";
    while (full.size() < 1024 - 14)
        full += ' ';
    full += "airspeed=12.25";
    ASSERT_EQ(full.size(), 1024u);
    ASSERT_TRUE(parse(full, r));
    EXPECT_EQ(r.airspeed, 12.25f);
    EXPECT_EQ(r.yaw, 0.5f);

    std::string zero = "airspeed=5";
    zero += '\0';
    zero += "yaw=1";
    ASSERT_TRUE(parse(zero, r));
    EXPECT_EQ(r.airspeed, 5.0f);
    EXPECT_EQ(r.yaw, 0.0f);
    // CR LF lines, and a key that the datagram lacks stays 0.
    ASSERT_TRUE(parse("pitch=0.25\r\nbank=0.5\r\n", r));
    EXPECT_EQ(r.pitch, 0.25f);
    EXPECT_EQ(r.bank, 0.5f);
    EXPECT_EQ(r.airspeed, 0.0f);
}

TEST(CondorDatagramTest, ValuesThatAreNotFiniteFloatsDropTheDatagram) {
    for (const char* value : {"nan", "inf", "-inf", "1e999", "-1e39", "infinity", "NAN(0x1)"}) {
        CondorRecord r;
        r.airspeed = 7.0f;
        EXPECT_FALSE(parse(std::string("airspeed=1\nyaw=") + value + "\n", r)) << value;
        EXPECT_EQ(r.airspeed, 7.0f);  // unchanged
    }
    // A value that is no number at all is ignored, and so is an unknown key's bad value.
    CondorRecord r;
    ASSERT_TRUE(parse("airspeed=fast\nyaw=\nwhatever=nan\npitch=0.1rad\n", r));
    EXPECT_EQ(r.airspeed, 0.0f);
    EXPECT_EQ(r.pitch, 0.1f);
}

TEST(CondorDecoderTest, ALevelGliderWithoutAccelerationGivesNoTrajectory) {
    CondorDecoder decoder(lever);
    EXPECT_FALSE(tick(decoder, {datagram(at(0))}).valid);
    const auto out = tick(decoder, {datagram(at(1))});
    ASSERT_TRUE(out.valid);
    EXPECT_FALSE(out.hold);
    EXPECT_NEAR(out.trajectory.lengthSquared(), 0.0f, 1e-12f);
    EXPECT_EQ(out.attitude.lengthSquared(), 0.0f);
}

TEST(CondorDecoderTest, TrajectoryCarriesTheTiltOfGravity) {
    struct Case {
        float yaw, pitch, bank;
        GPVector3 acceleration;
        GPVector3 trajectory;
    } cases[] = {
        {0, 0, 0, GPVector3(0, 0, 9.81f), GPVector3(0, 0, -1)},
        {1.0f, 0, 0, GPVector3(0, 0, 0), GPVector3(0, 0, 0)},  // yaw tilts nothing
        {0, 0.3f, 0, GPVector3(0, 0, 0), GPVector3(0, -std::sin(0.3f), 1 - std::cos(0.3f))},
        {0, 0, 0.4f, GPVector3(0, 0, 0), GPVector3(-std::sin(0.4f), 0, 1 - std::cos(0.4f))},
        {0, 0, 0, GPVector3(-9.81f, 0, 0), GPVector3(-1, 0, 0)},  // ax arrives negated
    };
    for (const Case& c : cases) {
        CondorDecoder decoder(lever);
        const std::string extra = "yaw=" + number(c.yaw) + "\npitch=" + number(c.pitch) + "\nbank=" + number(c.bank) +
                                  "\nax=" + number(c.acceleration.x) + "\nay=" + number(c.acceleration.y) +
                                  "\naz=" + number(c.acceleration.z) + "\n";
        tick(decoder, {datagram(at(0), extra)});
        const auto out = tick(decoder, {datagram(at(1), extra)});
        ASSERT_TRUE(out.valid);
        EXPECT_NEAR(out.trajectory.x, c.trajectory.x, 1e-5f);
        EXPECT_NEAR(out.trajectory.y, c.trajectory.y, 1e-5f);
        EXPECT_NEAR(out.trajectory.z, c.trajectory.z, 1e-5f);
    }
}

TEST(CondorDecoderTest, RepeatsSlowFlightAndStandingTimeGiveNoRecord) {
    struct Case {
        const char* what;
        std::string first, second;
    } cases[] = {
        {"airspeed below 1", datagram(at(0)), datagram(at(1), "", 0.5f)},
        {"time standing", datagram(at(1)), datagram(at(1), "quaternionx=5\n")},
        {"time going back", datagram(at(2)), datagram(at(1))},
        {"same quaternion", datagram(at(0), "quaternionw=1\n"),
         "time=" + number(at(1)) + "\nairspeed=30\nquaternionx=" + number(at(0) * 1000.0) + "\nquaternionw=1\n"},
    };
    for (const Case& c : cases) {
        CondorDecoder decoder(lever);
        tick(decoder, {c.first});
        Source::SourceOutput previous;
        previous.trajectory = GPVector3(1, 2, 3);
        const auto out = tick(decoder, {c.second}, previous);
        EXPECT_FALSE(out.valid) << c.what;
        EXPECT_FALSE(out.hold) << c.what;
        EXPECT_EQ(out.trajectory.y, 2.0f) << c.what;
    }
}

TEST(CondorDecoderTest, AVelocityStepOfMoreThanFiveMetresPerSecondHolds) {
    for (float step : {4.9f, 5.1f}) {
        CondorDecoder decoder(lever);
        tick(decoder, {datagram(at(0), "vy=20\n")});
        const auto out = tick(decoder, {datagram(at(1), "vy=" + number(20 + step) + "\n")});
        ASSERT_TRUE(out.valid);
        EXPECT_EQ(out.hold, step > 5.0f) << step;
        EXPECT_EQ(out.holdTime, step > 5.0f ? 1.0f : 0.0f);
    }
}

TEST(CondorDecoderTest, EveryDatagramAdvancesTheHistory) {
    // Three in one tick: the second is the previous record of the third. Handling is
    // ((p.rate - c.rate) / dt) x r / g over their 10 ms.
    CondorDecoder decoder(lever);
    tick(decoder, {datagram(at(0))});
    const auto out = tick(
        decoder, {datagram(at(1), "yawrate=5\n"), datagram(at(2), "yawrate=1\n"), datagram(at(3), "yawrate=1.1\n")});
    ASSERT_TRUE(out.valid);
    const float dt = static_cast<float>((at(3) - at(2)) * 3600.0);
    const GPVector3 expected = (GPVector3(0, 0, -0.1f) / dt).cross(lever) * perG;
    EXPECT_NEAR(out.handling.x, expected.x, 1e-3f);
    EXPECT_NEAR(out.handling.x, 0.97f * 10.0f * perG, 2e-2f);
    EXPECT_EQ(decoder.previousRecord().rotationRate.z, 1.0f);

    // A dropped datagram does not.
    tick(decoder, {datagram(at(4), "yaw=nan\n")});
    EXPECT_EQ(decoder.currentRecord().time, at(3));
}

TEST(CondorDecoderTest, TheEffectsAdvanceOnEveryTick) {
    ScriptedDraws draws({0.5f});  // every generator plays the same segments
    CondorDecoder decoder(lever);
    Source::FX::FXAircraft reference;
    tick(decoder, {datagram(at(0), "vy=25\n")});
    reference.update(500.0f, 30.0f, 25.0f, 0, 30.0f - 25.0f, 4.0f);
    const auto out = tick(decoder, {datagram(at(1), "vy=25\n")});
    reference.update(500.0f, 30.0f, 25.0f, 0, 30.0f - 25.0f, 4.0f);
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.fx.x, reference.getFX().x);
    EXPECT_EQ(out.fx.z, reference.getFX().z);

    // Without a datagram the generator runs on its previous inputs; the tick has no record.
    Source::SourceOutput quiet = out;
    quiet.hold = true;
    decoder.computeWithoutDatagram(quiet);
    reference.refresh();
    EXPECT_FALSE(quiet.valid);
    EXPECT_FALSE(quiet.hold);
    const auto next = tick(decoder, {datagram(at(2), "vy=25\n")});
    reference.update(500.0f, 30.0f, 25.0f, 0, 30.0f - 25.0f, 4.0f);
    EXPECT_EQ(next.fx.y, reference.getFX().y);
    EXPECT_EQ(next.fx.x, reference.getFX().x);
}

TEST(CondorDecoderTest, ResetStartsANewHistory) {
    CondorDecoder decoder(lever);
    tick(decoder, {datagram(at(0))});
    ASSERT_TRUE(tick(decoder, {datagram(at(1))}).valid);
    decoder.reset();
    EXPECT_FALSE(tick(decoder, {datagram(at(2))}).valid);
    EXPECT_TRUE(tick(decoder, {datagram(at(3))}).valid);
}
