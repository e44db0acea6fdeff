#include "sources/xplane/XPlaneSourceDevice2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/filter/PerformanceCounter.h"
#include "engine/profile/SourceProfile_1.h"
#include "tests/sources/udp/RecordingSourceLogger.h"
#include "tests/sources/udp/UdpTestSender.h"

using Source::SourceOutput;
using Source::XPlane::XPlaneSourceDevice2;

namespace {

constexpr std::uint16_t port = 47220;

// The counter the source reads its time from, moved by hand (1000 counts a second).
std::int64_t fakeCount = 0;
std::int64_t readFakeCount() {
    return fakeCount;
}

class XPlaneSource : public testing::Test {
protected:
    XPlaneSource() {
        core::filter::PerformanceCounter::install(&readFakeCount, 1000);
        fakeCount = 100000;
        profile.address[0] = 127;
        profile.address[1] = 0;
        profile.address[2] = 0;
        profile.address[3] = 1;
        profile.port = port;
    }
    ~XPlaneSource() override { core::filter::PerformanceCounter::install(nullptr, 0); }

    void send(const XPlaneTelemetry& r, std::size_t length = sizeof(XPlaneTelemetry)) {
        std::vector<std::uint8_t> b(length, 0);
        std::memcpy(b.data(), &r, std::min(length, sizeof r));
        sent = true;
        ASSERT_TRUE(sender.send("127.0.0.1", port, b));
    }
    // One tick, after the datagrams sent so far have arrived, and 10 ms later.
    bool tick() {
        if (sent) {
            testsupport::waitForDelivery([this] { return source.hasPendingDatagram(); });
            sent = false;
        }
        fakeCount += 10;
        return source.getOutput(out);
    }

    Source::Profile::SourceProfile_1 profile;
    testsupport::RecordingSourceLogger sink;
    XPlaneSourceDevice2 source{&sink};
    testsupport::UdpTestSender sender;
    SourceOutput out;
    bool sent = false;
};

XPlaneTelemetry record(int counter) {
    XPlaneTelemetry r{};
    r.counter = counter;
    r.elapsed = 0.02f;
    r.truePhi = 0.5f;
    r.onGround = 1;
    r.totalMass = 7000.0f;
    return r;
}

}  // namespace

TEST_F(XPlaneSource, ListensOnTheProfileAddressAndKeepsTheSocketAcrossConnects) {
    EXPECT_FALSE(source.isConnected());
    ASSERT_TRUE(source.init(profile));
    EXPECT_EQ(sink.lines, std::vector<std::wstring>{L"X-Plane Socket initialized. Listening."});

    // A second source on the same port cannot bind.
    testsupport::RecordingSourceLogger otherSink;
    XPlaneSourceDevice2 other(&otherSink);
    EXPECT_FALSE(other.init(profile));
    EXPECT_EQ(otherSink.lines, std::vector<std::wstring>{L"X-Plane Socket initialization failed. Socket error."});

    EXPECT_TRUE(source.connect());
    EXPECT_TRUE(source.isConnected());
    EXPECT_TRUE(tick());
    EXPECT_FALSE(out.valid);  // nothing sent yet
    send(record(1));
    EXPECT_TRUE(tick());
    EXPECT_FALSE(out.valid);  // primes
    source.disconnect();
    EXPECT_FALSE(source.isConnected());
    // A new connect starts a new history on the same socket.
    EXPECT_TRUE(source.connect());
    send(record(2));
    EXPECT_TRUE(tick());
    EXPECT_FALSE(out.valid);
    send(record(3));
    EXPECT_TRUE(tick());
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(XPlaneSource, ShortDatagramDoesNotReuseTheBytesOfAnEarlierOne) {
    ASSERT_TRUE(source.init(profile));
    source.connect();
    send(record(1));
    tick();
    send(record(2));
    ASSERT_TRUE(tick());
    ASSERT_TRUE(out.valid);
    const float bank = static_cast<float>(std::sin(0.5));
    EXPECT_FLOAT_EQ(out.trajectory.x, 0.5f * bank);  // on the ground: halved
    // 128 bytes end before the ground flag; the receive buffer still holds the last one.
    send(record(3), 128);
    ASSERT_TRUE(tick());
    ASSERT_TRUE(out.valid);
    EXPECT_FLOAT_EQ(out.trajectory.x, bank);
    // Longer than a record: ignored.
    send(record(4), 133);
    ASSERT_TRUE(tick());
    EXPECT_FLOAT_EQ(out.trajectory.x, bank);
}

TEST_F(XPlaneSource, StopsRepeatingTheLastOutputOneSecondAfterTheLastDatagram) {
    ASSERT_TRUE(source.init(profile));
    source.connect();
    send(record(1));
    tick();
    send(record(2));
    tick();
    ASSERT_TRUE(out.valid);
    const float x = out.trajectory.x;
    fakeCount += 900;
    ASSERT_TRUE(tick());
    EXPECT_TRUE(out.valid);
    EXPECT_EQ(out.trajectory.x, x);
    fakeCount += 200;
    ASSERT_TRUE(tick());
    EXPECT_FALSE(out.valid);
    EXPECT_TRUE(sink.lines.size() == 1u);  // no message: the source is not lost
    send(record(3));
    ASSERT_TRUE(tick());
    EXPECT_TRUE(out.valid);
}
