#include <gtest/gtest.h>

#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceFactory.h"
#include "sources/forza/ForzaSourceDevice.h"
#include "sources/udp/UdpSocket.h"
#include "tests/sources/forza/ForzaDatagrams.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

using forzatest::Sled;
using forzatest::sled;

TEST(ForzaSourceDeviceTest, InitListensAndGoesOnWhenTheExemptionCannotBeMade) {
    // A free port: the system's choice of a moment ago.
    std::uint16_t port;
    {
        Source::UdpSocket probe;
        const std::uint8_t loopback[4] = {127, 0, 0, 1};
        ASSERT_EQ(probe.open(loopback, 0), Source::UdpSocket::OpenResult::Bound);
        port = probe.localPort();
    }
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    testsupport::FakeClock clock;
    testsupport::RecordingSourceLogger messages;
    Source::Profile::SourceProfile_1 profile;
    profile.setDefault();
    profile.port = port;
    Source::Forza::ForzaSourceDevice device(&messages);
    // No network isolation here (wine has no firewallAPI.dll): the warning, and the source runs.
    ASSERT_TRUE(device.init(profile));
    EXPECT_EQ(device.localPort(), port);
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(messages.lines[0], L"Forza M7 H4-5 Socket initialized. Listening.");
    EXPECT_TRUE(log->contains("WARNING - Error enabling loopback for packages named Forza...        (")) << log->text();

    // A second source on the same port cannot bind: init fails before any exemption.
    Source::Forza::ForzaSourceDevice second(&messages);
    EXPECT_FALSE(second.init(profile));
    EXPECT_EQ(messages.lines.back(), L"Forza M7 H4-5 Socket initialization failed. Socket error.");
}

TEST(ForzaSourceDeviceTest, TakesDatagramsOfTheSledFormatFromTheWire) {
    testsupport::CapturingLogger::install();
    testsupport::FakeClock clock;
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::Forza);
    ASSERT_NE(dynamic_cast<Source::Forza::ForzaSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    Sled s;
    s.timestampMs = 1000;
    s.acceleration = {0.0f, 0.0f, 9.81f};
    ASSERT_TRUE(run.send(sled(s).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes
    s.timestampMs = 1016;
    ASSERT_TRUE(run.send(sled(s, 231).bytes));  // too short
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    ASSERT_TRUE(run.send(sled(s, 311).bytes));  // "Dash"
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.y, -1.0f, 1e-6f);
}
