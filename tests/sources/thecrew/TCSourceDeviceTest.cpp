#include <gtest/gtest.h>

#include "sources/factory/SourceFactory.h"
#include "sources/thecrew/TCSourceDevice.h"
#include "tests/sources/thecrew/TCDatagrams.h"
#include "tests/sources/udp/LoopbackSource.h"

using tctest::datagram;
using tctest::Motion;

TEST(TCSourceDeviceTest, ListensUnderItsNameAndReadsAShortDatagramAsOnlyItsOwnBytes) {
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::TheCrew);
    ASSERT_NE(dynamic_cast<Source::TheCrew::TCSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"The Crew Socket initialized. Listening.");

    Motion m;
    m.stamp = 100;
    m.velocity = {2.0f, 0.0f, 0.0f};
    ASSERT_TRUE(run.send(datagram(m).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes
    // Larger than the 512-byte buffer, or than a datagram of the game: neither is taken.
    testsupport::Datagram big(600);
    ASSERT_TRUE(run.send(big.bytes));
    testsupport::Datagram longer = datagram(m);
    longer.bytes.resize(69);
    ASSERT_TRUE(run.send(longer.bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    // 40 bytes: the velocity lies past the end and reads 0, whatever came before.
    m.stamp = 105;
    ASSERT_TRUE(run.send(datagram(m, 40).bytes));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 40.0f * 0.101936795f, 1e-4f);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}
