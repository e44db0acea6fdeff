#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "sources/nolimits/NoLimitsTelemetryConnection.h"
#include "sources/nolimits/NoLimitsTelemetryMessage.h"
#include "tests/sources/nolimits/NoLimitsReply.h"
#include "tests/sources/nolimits/NoLimitsTelemetryServer.h"
#include "tests/support/WaitUntil.h"

using Source::NoLimits::NoLimitsTelemetryConnection;
using Source::NoLimits::NoLimitsTelemetryMessage;

namespace {

const std::uint8_t loopback[4] = {127, 0, 0, 1};

// Receives until count bytes have arrived or the deadline has passed.
std::vector<std::uint8_t> receiveAtLeast(NoLimitsTelemetryConnection& connection, std::size_t count) {
    std::vector<std::uint8_t> received;
    testsupport::waitUntil(
        [&] {
            std::uint8_t buffer[1000];
            const std::size_t n = connection.receive(buffer, sizeof buffer);
            received.insert(received.end(), buffer, buffer + n);
            return received.size() >= count;
        },
        5000);
    return received;
}

}  // namespace

TEST(NoLimitsTelemetryConnectionTest, RequestsAndRepliesTravelOverTheConnection) {
    nolimitstest::Telemetry t;
    t.speed = 12.0f;
    nolimitstest::NoLimitsTelemetryServer server([&](int) { return nolimitstest::reply(t); });
    ASSERT_TRUE(server.listening());
    NoLimitsTelemetryConnection connection;
    ASSERT_EQ(connection.open(loopback, server.port()), NoLimitsTelemetryConnection::OpenResult::Connected);
    std::uint8_t buffer[1000];
    EXPECT_EQ(connection.receive(buffer, sizeof buffer), 0u);  // nothing asked for yet, and no wait
    ASSERT_TRUE(connection.sendRequest());
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const std::vector<std::uint8_t> received = receiveAtLeast(connection, NoLimitsTelemetryMessage::replySize);
    Source::NoLimits::NoLimitsSample sample;
    ASSERT_TRUE(NoLimitsTelemetryMessage::decodeReply(received.data(), received.size(), sample));
    EXPECT_EQ(sample.speed, 12.0f);
    EXPECT_TRUE(server.requestsExact());
    connection.close();
    EXPECT_FALSE(connection.isOpen());
    EXPECT_FALSE(connection.sendRequest());
}

TEST(NoLimitsTelemetryConnectionTest, ASilentServerFailsTheConnectWithinItsWait) {
    nolimitstest::SilentTelemetryServer server;
    ASSERT_TRUE(server.ready());
    NoLimitsTelemetryConnection connection;
    const DWORD start = GetTickCount();
    EXPECT_EQ(connection.open(loopback, server.port()), NoLimitsTelemetryConnection::OpenResult::ConnectFailed);
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, NoLimitsTelemetryConnection::connectWaitMs - 20);
    EXPECT_LT(took, NoLimitsTelemetryConnection::connectWaitMs + 300);
    EXPECT_FALSE(connection.isOpen());
}

TEST(NoLimitsTelemetryConnectionTest, AClosedPortFailsTheConnect) {
    std::uint16_t port = 0;
    {
        nolimitstest::NoLimitsTelemetryServer gone([](int) { return std::vector<std::uint8_t>(); });
        port = gone.port();
    }
    NoLimitsTelemetryConnection connection;
    EXPECT_EQ(connection.open(loopback, port), NoLimitsTelemetryConnection::OpenResult::ConnectFailed);
    EXPECT_FALSE(connection.isOpen());
}
