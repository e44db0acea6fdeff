#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sources/udp/UdpListener.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

namespace {

const std::uint8_t loopback[4] = {127, 0, 0, 1};

// A listener on a port of the system's choosing, so that parallel runs cannot clash.
struct ListeningFixture : ::testing::Test {
    testsupport::RecordingSourceLogger logger;
    Source::UdpListener listener{64, L"Live For Speed", Source::SocketErrorText::Plain};
    testsupport::UdpTestSender sender;
    std::uint16_t port = 0;

    void SetUp() override {
        ASSERT_TRUE(listener.open(&logger, loopback, 0));
        port = listener.localPort();
        ASSERT_NE(port, 0);
    }

    std::vector<std::vector<std::uint8_t>> drainAll(Source::UdpListener::DrainResult* result = nullptr) {
        std::vector<std::vector<std::uint8_t>> seen;
        const auto r = listener.drain(&logger, [&](const std::uint8_t* data, std::size_t size) {
            seen.emplace_back(data, data + size);
            return size > 1;  // one-byte datagrams fail the acceptance test
        });
        if (result)
            *result = r;
        return seen;
    }
};

}  // namespace

TEST_F(ListeningFixture, BindingSaysListeningAfterThePrefix) {
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_EQ(logger.lines[0], L"Live For Speed Socket initialized. Listening.");
}

TEST_F(ListeningFixture, APortInUseFailsWithTheSocketErrorText) {
    Source::UdpListener second(64, L"", Source::SocketErrorText::WithCode);
    EXPECT_FALSE(second.open(&logger, loopback, port));
    EXPECT_FALSE(second.isOpen());
    ASSERT_EQ(logger.lines.size(), 2u);
    EXPECT_EQ(logger.lines[1], L" Socket initialization failed. Socket error.");
}

TEST_F(ListeningFixture, AnEmptyQueueKeepsNothingAndSaysNothing) {
    Source::UdpListener::DrainResult result;
    EXPECT_TRUE(drainAll(&result).empty());
    EXPECT_EQ(result, Source::UdpListener::DrainResult::NothingKept);
    EXPECT_EQ(logger.lines.size(), 1u);
}

TEST_F(ListeningFixture, EveryQueuedDatagramIsOfferedInArrivalOrder) {
    ASSERT_TRUE(sender.send("127.0.0.1", port, {1, 1}));
    ASSERT_TRUE(sender.send("127.0.0.1", port, {2, 2, 2}));
    ASSERT_TRUE(sender.send("127.0.0.1", port, {3}));
    ASSERT_TRUE(testsupport::waitForDelivery([this] { return listener.hasPending(); }));
    Source::UdpListener::DrainResult result;
    const auto seen = drainAll(&result);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(seen[1], (std::vector<std::uint8_t>{2, 2, 2}));
    EXPECT_EQ(seen[2], (std::vector<std::uint8_t>{3}));
    // The last one failed the test, the ones before it were kept.
    EXPECT_EQ(result, Source::UdpListener::DrainResult::Kept);
    EXPECT_TRUE(drainAll(&result).empty());
}

TEST_F(ListeningFixture, AnOversizeDatagramIsDroppedAndTheDrainGoesOn) {
    ASSERT_TRUE(sender.send("127.0.0.1", port, {7, 7}));
    ASSERT_TRUE(sender.send("127.0.0.1", port, std::vector<std::uint8_t>(200, 9)));
    ASSERT_TRUE(sender.send("127.0.0.1", port, std::vector<std::uint8_t>(64, 5)));
    ASSERT_TRUE(testsupport::waitForDelivery([this] { return listener.hasPending(); }));
    Source::UdpListener::DrainResult result;
    const auto seen = drainAll(&result);
    EXPECT_EQ(result, Source::UdpListener::DrainResult::Kept);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(seen[1], std::vector<std::uint8_t>(64, 5));  // exactly the buffer size still fits
    EXPECT_EQ(logger.lines.size(), 1u);                    // no socket error
}

TEST(UdpListenerTest, ListensOnTheProfileAddress) {
    testsupport::RecordingSourceLogger logger;
    Source::UdpListener listener(64, L"", Source::SocketErrorText::Plain);
    const std::uint8_t second[4] = {127, 0, 0, 2};
    ASSERT_TRUE(listener.open(&logger, second, 0));
    const std::uint16_t port = listener.localPort();
    testsupport::UdpTestSender sender;
    const auto drained = [&] {
        EXPECT_TRUE(testsupport::waitForDelivery([&] { return listener.hasPending(); }));
        std::vector<std::vector<std::uint8_t>> seen;
        listener.drain(&logger, [&](const std::uint8_t* data, std::size_t size) {
            seen.emplace_back(data, data + size);
            return true;
        });
        return seen;
    };
    ASSERT_TRUE(sender.send("127.0.0.2", port, {2, 2}));
    const auto seen = drained();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::uint8_t>{2, 2}));
#ifndef _WIN32
    // Wine binds a socket of a specific interface to that whole interface, so only a
    // native run can show that another loopback address is not heard.
    // What the other address gets is never heard: the datagram sent after it, to the
    // listener's own address, is all the drain finds.
    ASSERT_TRUE(sender.send("127.0.0.1", port, {1, 1}));
    ASSERT_TRUE(sender.send("127.0.0.2", port, {3}));
    EXPECT_EQ(drained(), (std::vector<std::vector<std::uint8_t>>{{3}}));
#endif
}

TEST(UdpListenerTest, AReceiveErrorIsReportedInTheSourcesWording) {
    struct Case {
        const wchar_t* prefix;
        Source::SocketErrorText text;
        std::wstring expectedStart;
    } cases[] = {
        {L"DCS World", Source::SocketErrorText::Plain, L"DCS World Socket error."},
        {L"", Source::SocketErrorText::Plain, L" Socket error."},
        {L"", Source::SocketErrorText::WithCode, L" Socket error: "},
        {L"Condor, The Soaring Simulator", Source::SocketErrorText::WithCode,
         L"Condor, The Soaring Simulator Socket error: "},
    };
    for (const Case& c : cases) {
        testsupport::RecordingSourceLogger logger;
        // Never opened: every receive fails.
        Source::UdpListener listener(64, c.prefix, c.text);
        const auto result = listener.drain(&logger, [](const std::uint8_t*, std::size_t) { return true; });
        EXPECT_EQ(result, Source::UdpListener::DrainResult::SocketError);
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(logger.lines[0].rfind(c.expectedStart, 0), 0u) << logger.lines[0];
        if (c.text == Source::SocketErrorText::Plain) {
            EXPECT_EQ(logger.lines[0], c.expectedStart);
        }
    }
}

#ifdef _WIN32
// Each socket object pairs its own Winsock start-up with its own clean-up, so objects that
// never opened, or failed to, leave the process's Winsock use as it was.
TEST(UdpListenerTest, WinsockStartUpAndCleanUpStayBalanced) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    {
        Source::UdpSocket neverOpened;
        Source::UdpSocket holder;
        ASSERT_EQ(holder.open(loopback, 0), Source::UdpSocket::OpenResult::Bound);
        Source::UdpSocket failed;
        EXPECT_EQ(failed.open(loopback, holder.localPort()), Source::UdpSocket::OpenResult::SocketFailed);
        failed.close();
        failed.close();
    }
    // Only the test's own start-up is left, and it still works.
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(s, INVALID_SOCKET) << WSAGetLastError();
    closesocket(s);
    EXPECT_EQ(WSACleanup(), 0);
}
#endif
