#include "core/simconnect/SimConnectMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/simconnect/AircraftDefinition.h"
#include "tests/core/simconnect/SimConnectMessages.h"

using core::simconnect::SimConnectMessage;
namespace AircraftDefinition = core::simconnect::AircraftDefinition;
using Kind = SimConnectMessage::Kind;

namespace {

// Decodes from a buffer of exactly the message's size, so that a read past it is caught.
SimConnectMessage decode(const std::vector<unsigned char>& bytes, std::size_t size) {
    std::vector<unsigned char> exact(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
    const SimConnectMessage message = SimConnectMessage::decode(exact.data(), static_cast<std::uint32_t>(size));
    // The data pointer must not outlive the copy: keep only its offset.
    SimConnectMessage copy = message;
    copy.data = message.data == nullptr ? nullptr : bytes.data() + (message.data - exact.data());
    return copy;
}

FS2020Telemetry sample() {
    FS2020Telemetry t;
    t.worldVelocity[0] = 1.5;
    t.worldVelocity[2] = -250.0;
    t.bodyRotationVelocity[1] = 0.25;
    t.pitch = 0.1f;
    t.bank = -0.3f;
    t.totalWeight = 2400.0f;
    t.enginePercent[3] = 87.0f;
    t.onGround = 1;
    t.surfaceType = 2;
    t.wind[2] = 12.0f;
    return t;
}

}  // namespace

TEST(SimConnectMessage, ReadsEachKindAtItsPublishedOffsets) {
    const SimConnectMessage exception = decode(simconnecttest::exceptionMessage(7, 42, 3), 24);
    EXPECT_EQ(exception.kind, Kind::Exception);
    EXPECT_EQ(exception.exception, 7u);
    EXPECT_EQ(exception.sendId, 42u);
    EXPECT_EQ(exception.index, 3u);

    EXPECT_EQ(decode(simconnecttest::quitMessage(), 12).kind, Kind::Quit);

    const SimConnectMessage event = decode(simconnecttest::eventMessage(2), 24);
    EXPECT_EQ(event.kind, Kind::Event);
    EXPECT_EQ(event.eventId, 2u);

    const SimConnectMessage state = decode(simconnecttest::stateMessage(1, 1), 284);
    EXPECT_EQ(state.kind, Kind::SystemState);
    EXPECT_EQ(state.requestId, 1u);
    EXPECT_EQ(state.integerValue, 1u);

    const auto bytes = simconnecttest::dataMessage(0, sample());
    const SimConnectMessage data = decode(bytes, bytes.size());
    EXPECT_EQ(data.kind, Kind::ObjectData);
    EXPECT_EQ(data.recvId, 8u);
    EXPECT_EQ(data.size, 172u);
    EXPECT_EQ(data.requestId, 0u);
    EXPECT_EQ(data.dataBytes, 132u);
    EXPECT_EQ(data.data, bytes.data() + 40);
}

TEST(SimConnectMessage, MessagesTooShortForTheirFieldsReadAsOther) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::size_t size;
        Kind kind;
    };
    const Case cases[] = {
        {"no header", simconnecttest::quitMessage(), 11, Kind::Other},
        {"empty", simconnecttest::quitMessage(), 0, Kind::Other},
        {"exception cut", simconnecttest::exceptionMessage(1, 2, 3), 23, Kind::Other},
        {"event cut", simconnecttest::eventMessage(0), 19, Kind::Other},
        {"state without its integer", simconnecttest::stateMessage(1, 1), 19, Kind::Other},
        {"state without its string", simconnecttest::stateMessage(1, 1), 20, Kind::SystemState},
        {"data without a request id", simconnecttest::dataMessage(0, sample()), 15, Kind::Other},
        {"data without datums", simconnecttest::dataMessage(0, sample()), 16, Kind::ObjectData},
        {"open", simconnecttest::MessageBuilder(core::simconnect::recvOpen, 300).bytes, 300, Kind::Other},
        {"unknown id", simconnecttest::MessageBuilder(99, 64).bytes, 64, Kind::Other},
    };
    for (const Case& c : cases) {
        const SimConnectMessage message = decode(c.bytes, c.size);
        EXPECT_EQ(message.kind, c.kind) << c.what;
        EXPECT_EQ(message.size, c.size) << c.what;
        if (message.kind == Kind::ObjectData) {
            EXPECT_EQ(message.data, nullptr) << c.what;
            EXPECT_EQ(message.dataBytes, 0u) << c.what;
        }
    }
    EXPECT_EQ(SimConnectMessage::decode(nullptr, 172).kind, Kind::Other);
    EXPECT_EQ(SimConnectMessage::decode(nullptr, 172).size, 0u);
}

TEST(SimConnectMessage, TheCallsSizeDecidesOverTheHeadersOwnSize) {
    auto bytes = simconnecttest::dataMessage(0, sample());
    const std::uint32_t claimed = 4000;
    std::memcpy(bytes.data(), &claimed, 4);
    const SimConnectMessage message = decode(bytes, 100);
    EXPECT_EQ(message.kind, Kind::ObjectData);
    EXPECT_EQ(message.dataBytes, 60u);
}

TEST(AircraftDefinition, DatumsFillTheTelemetryBlockInOrder) {
    std::uint32_t offset = 0;
    for (const auto& datum : AircraftDefinition::datums) {
        ASSERT_GT(AircraftDefinition::datumBytes(datum.dataType), 0u) << datum.name;
        offset += AircraftDefinition::datumBytes(datum.dataType);
    }
    EXPECT_EQ(offset, FS2020Telemetry::dataBytes);
    EXPECT_STREQ(AircraftDefinition::datums[0].name, "STRUCT WORLDVELOCITY");
    EXPECT_EQ(AircraftDefinition::datums[0].dataType, 16u);
    EXPECT_STREQ(AircraftDefinition::datums[13].name, "SIM ON GROUND");
    EXPECT_EQ(AircraftDefinition::datums[13].dataType, 1u);
    EXPECT_STREQ(AircraftDefinition::datums[17].units, "knots");
}

TEST(AircraftDefinition, CopiesExactlyTheDatumsOfA172ByteMessage) {
    const FS2020Telemetry sent = sample();
    const auto bytes = simconnecttest::dataMessage(0, sent);
    FS2020Telemetry received;
    std::memset(static_cast<void*>(&received), 0, sizeof received);
    ASSERT_TRUE(AircraftDefinition::copyData(decode(bytes, bytes.size()), received));
    EXPECT_EQ(std::memcmp(&received, &sent, FS2020Telemetry::dataBytes), 0);
    for (unsigned char b : received.zero) {
        EXPECT_EQ(b, 0);
    }

    // Any other size copies nothing; so does another kind of message.
    for (std::uint32_t dataBytes : {0u, 131u, 133u, 136u}) {
        const auto other = simconnecttest::dataMessage(0, sent, dataBytes);
        FS2020Telemetry untouched;
        untouched.pitch = 9.0f;
        EXPECT_FALSE(AircraftDefinition::copyData(decode(other, other.size()), untouched)) << dataBytes;
        EXPECT_EQ(untouched.pitch, 9.0f);
    }
    FS2020Telemetry untouched;
    EXPECT_FALSE(AircraftDefinition::copyData(decode(simconnecttest::stateMessage(0, 1), 284), untouched));
}
