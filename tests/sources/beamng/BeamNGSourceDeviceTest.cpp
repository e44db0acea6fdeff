#include <gtest/gtest.h>

#include "sources/beamng/BeamNGSourceDevice.h"
#include "tests/support/FakeClock.h"
#include "tests/sources/beamng/BeamNGPackets.h"
#include "tests/sources/udp/ListeningSource.h"

using beamngtest::Motion;
using beamngtest::packet;

namespace {

struct BeamNGSource {
    testsupport::FakeClock clock;  // before the source: its differentiator reads the counter when built
    testsupport::ListeningSource<Source::BeamNG::BeamNGSourceDevice> run;
};

}  // namespace

TEST(BeamNGSourceDeviceTest, ListensUnderItsNameAndTakesTaggedPacketsFromTheWire) {
    BeamNGSource s;
    auto& run = s.run;
    ASSERT_TRUE(run.listening);
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"BeamNG Drive Socket initialized. Listening.");
    EXPECT_TRUE(run.device->isConnected());
    EXPECT_TRUE(run.device->connect());

    Motion m;
    m.acceleration = {0.0f, 0.0f, -9.81f};
    ASSERT_TRUE(run.send(packet(m)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes
    // Too short, wrongly tagged, and longer than the receive buffer: none of them is taken.
    ASSERT_TRUE(run.send(packet(m, 87)));
    testsupport::Datagram outGauge = packet(m);
    outGauge.u8(0, 'b').u8(1, 'e').u8(2, 'a').u8(3, 'm');
    ASSERT_TRUE(run.send(outGauge));
    ASSERT_TRUE(run.send(packet(m, 5000)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    // A long tagged packet that fits the 4096-byte buffer is.
    ASSERT_TRUE(run.send(packet(m, 4000)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.z, 1.0f, 1e-6f);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}
