#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "sources/nolimits/NoLimitsTelemetryConnection.h"
#include "sources/nolimits/NoLimitsTelemetryMessage.h"
#include "tests/sources/nolimits/NoLimitsReply.h"
#include "tests/sources/nolimits/NoLimitsTelemetryServer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/WaitUntil.h"

using Source::NoLimits::NoLimitsTelemetryConnection;
using Source::NoLimits::NoLimitsTelemetryMessage;
using OpenResult = NoLimitsTelemetryConnection::OpenResult;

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

// Checks a started connect until it ends, or for five seconds.
OpenResult settle(NoLimitsTelemetryConnection& connection, OpenResult result) {
    testsupport::waitUntil(
        [&] {
            if (result == OpenResult::Connecting) {
                result = connection.poll();
            }
            return result != OpenResult::Connecting;
        },
        5000);
    return result;
}

// Milliseconds that f takes.
template <typename F>
DWORD timed(F&& f) {
    const DWORD start = GetTickCount();
    f();
    return GetTickCount() - start;
}

}  // namespace

TEST(NoLimitsTelemetryConnectionTest, RequestsAndRepliesTravelOverTheConnection) {
    nolimitstest::Telemetry t;
    t.speed = 12.0f;
    nolimitstest::NoLimitsTelemetryServer server([&](int) { return nolimitstest::reply(t); });
    ASSERT_TRUE(server.listening());
    NoLimitsTelemetryConnection connection;
    ASSERT_EQ(settle(connection, connection.open(loopback, server.port())), OpenResult::Connected);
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

TEST(NoLimitsTelemetryConnectionTest, AnUnansweredConnectNeverWaitsAndEndsAtItsDeadline) {
    testsupport::FakeClock clock;
    nolimitstest::SilentTelemetryServer server;
    ASSERT_TRUE(server.ready());
    NoLimitsTelemetryConnection connection;
    OpenResult result = OpenResult::Connected;
    EXPECT_LT(timed([&] { result = connection.open(loopback, server.port()); }), 100u);
    EXPECT_EQ(result, OpenResult::Connecting);
    EXPECT_TRUE(connection.isConnecting());
    std::uint8_t buffer[100];
    EXPECT_EQ(connection.receive(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(connection.sendRequest());
    clock.advanceSeconds(NoLimitsTelemetryConnection::connectDeadlineSeconds - 0.1);
    EXPECT_LT(timed([&] { result = connection.poll(); }), 100u);
    EXPECT_EQ(result, OpenResult::Connecting);
    clock.advanceSeconds(0.1);
    EXPECT_EQ(connection.poll(), OpenResult::NoAnswer);
    EXPECT_FALSE(connection.isOpen());
}

TEST(NoLimitsTelemetryConnectionTest, AServerThatAnswersLateIsConnectedOnALaterCheck) {
    nolimitstest::SilentTelemetryServer server;
    ASSERT_TRUE(server.ready());
    NoLimitsTelemetryConnection connection;
    ASSERT_EQ(connection.open(loopback, server.port()), OpenResult::Connecting);
    EXPECT_EQ(connection.poll(), OpenResult::Connecting);
    // The client resends its SYN about a second later and then finds room in the queue.
    server.acceptWaiting();
    EXPECT_EQ(settle(connection, OpenResult::Connecting), OpenResult::Connected);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_FALSE(connection.isConnecting());
    EXPECT_TRUE(connection.sendRequest());
}

TEST(NoLimitsTelemetryConnectionTest, AClosedPortIsRefused) {
    std::uint16_t port = 0;
    {
        nolimitstest::NoLimitsTelemetryServer gone([](int) { return std::vector<std::uint8_t>(); });
        port = gone.port();
    }
    NoLimitsTelemetryConnection connection;
    EXPECT_EQ(settle(connection, connection.open(loopback, port)), OpenResult::Refused);
    EXPECT_FALSE(connection.isOpen());
}
