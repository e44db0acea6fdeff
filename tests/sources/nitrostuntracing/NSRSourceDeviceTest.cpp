#include <gtest/gtest.h>

#include "sources/factory/SourceFactory.h"
#include "sources/nitrostuntracing/NSRSourceDevice.h"
#include "tests/sources/nitrostuntracing/NSRDatagrams.h"
#include "tests/sources/udp/LoopbackSource.h"

using nsrtest::datagram;
using nsrtest::Motion;

TEST(NSRSourceDeviceTest, ListensUnderItsNameAndUsesTheNewestDatagramOfATick) {
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::NitroStuntRacing);
    ASSERT_NE(dynamic_cast<Source::NitroStuntRacing::NSRSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"Nitro Stunt Racing Socket initialized. Listening.");

    Motion m;
    m.stamp = 1;
    ASSERT_TRUE(run.send(datagram(m).bytes));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // primes
    Motion older = m;
    older.stamp = 2;
    older.acceleration = {9.81f, 0.0f, 0.0f};
    Motion newest = m;
    newest.stamp = 3;
    newest.acceleration = {0.0f, 9.81f, 0.0f};
    ASSERT_TRUE(run.send(datagram(older).bytes));
    ASSERT_TRUE(run.send(datagram(newest).bytes));
    testsupport::Datagram longer = datagram(m);
    longer.bytes.resize(109);
    ASSERT_TRUE(run.send(longer.bytes));  // not taken
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 0.0f, 1e-6f);
    EXPECT_NEAR(run.output.trajectory.y, 1.0f, 1e-6f);
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);  // nothing new
    EXPECT_FALSE(run.output.hold);
}
