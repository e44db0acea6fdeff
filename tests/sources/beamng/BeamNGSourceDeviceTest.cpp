#include <gtest/gtest.h>

#include "sources/beamng/BeamNGSourceDevice.h"
#include "sources/factory/SourceFactory.h"
#include "tests/sources/beamng/BeamNGPackets.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/FakeClock.h"

using beamngtest::Motion;
using beamngtest::packet;

TEST(BeamNGSourceDeviceTest, ListensUnderItsNameAndTakesTaggedPacketsFromTheWire) {
    testsupport::FakeClock clock;  // before the source: its differentiator reads the clock when built
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::BeamNG);
    ASSERT_NE(dynamic_cast<Source::BeamNG::BeamNGSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"BeamNG Drive Socket initialized. Listening.");
    EXPECT_TRUE(run.device->isConnected());
    EXPECT_TRUE(run.device->connect());

    Motion m;
    m.acceleration = {0.0f, 0.0f, -9.81f};
    ASSERT_TRUE(run.send(packet(m).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes
    // Too short, wrongly tagged, and longer than the receive buffer: none of them is taken.
    ASSERT_TRUE(run.send(packet(m, 87).bytes));
    testsupport::Datagram outGauge = packet(m);
    outGauge.u8(0, 'b').u8(1, 'e').u8(2, 'a').u8(3, 'm');
    ASSERT_TRUE(run.send(outGauge.bytes));
    ASSERT_TRUE(run.send(packet(m, 5000).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    // A long tagged packet that fits the 4096-byte buffer is.
    ASSERT_TRUE(run.send(packet(m, 4000).bytes));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.z, 1.0f, 1e-6f);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}
