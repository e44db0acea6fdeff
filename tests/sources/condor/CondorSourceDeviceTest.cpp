#include <gtest/gtest.h>

#include <string>

#include "sources/condor/CondorSourceDevice.h"
#include "sources/factory/SourceFactory.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"

namespace {

// 10 ms apart from one hour on, with a distinct quaternion each.
std::string datagram(int i, double yawRate) {
    char text[200];
    std::snprintf(text, sizeof text, "time=%.17g\nairspeed=30\nquaternionx=%d\nyawrate=%.17g\n",
                  1.0 + i * 0.01 / 3600.0, i, yawRate);
    return text;
}

}  // namespace

TEST(CondorSourceDeviceTest, TheFactorysSourceAdvancesItsHistoryWithEveryDatagram) {
    testsupport::CapturingLogger::install();
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::Condor);
    ASSERT_NE(dynamic_cast<Source::Condor::CondorSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"Condor, The Soaring Simulator Socket initialized. Listening.");

    // Three in one tick: the second is the previous record of the third, 10 ms before it.
    ASSERT_TRUE(run.send(datagram(0, 0.0)));
    ASSERT_TRUE(run.send(datagram(1, 5.0)));
    ASSERT_TRUE(run.send(datagram(2, 5.1)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    // Yaw rate up by 0.1 rad/s in 10 ms: ((p - c) / dt) x r / g.
    EXPECT_NEAR(run.output.handling.x, 0.97f * 10.0f * 0.101936795f, 2e-2f);

    // A tick without a datagram: no record, the effects still run.
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    EXPECT_EQ(run.messages.lines.size(), 1u);
}
