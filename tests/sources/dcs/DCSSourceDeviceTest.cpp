#include <gtest/gtest.h>

#include <string>

#include "sources/dcs/DCSSourceDevice.h"
#include "sources/factory/SourceFactory.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/FakeClock.h"

namespace {

// Type 20 (no effects), model time t, 100 m up, 1 G vertical, x acceleration a.
std::string datagram(double t, double a) {
    char text[200];
    std::snprintf(text, sizeof text, "20;%.9g;100;0;0;0;0;50;0;0;0;0;0;1;%.9g;0;0;0;0.5;0.5", t, a);
    return text;
}

}  // namespace

TEST(DCSSourceDeviceTest, TheFactorysSourceReadsTheLastDatagramOfATickAndRepeatsItsOutput) {
    testsupport::CapturingLogger::install();
    testsupport::FakeClock clock;  // stands still: the test's ticks take no time for the source
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::DCS);
    ASSERT_NE(dynamic_cast<Source::DCS::DCSSourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"DCS World Socket initialized. Listening.");

    ASSERT_TRUE(run.send(datagram(1.0, 0.0)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    ASSERT_TRUE(run.send(datagram(1.01, 0.5)));
    ASSERT_TRUE(run.send(datagram(1.02, -0.25)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_FLOAT_EQ(run.output.trajectory.x, 0.25f);
    // A tick without a datagram, within a quarter of a second, repeats it.
    run.output.trajectory.x = 0.0f;
    ASSERT_TRUE(run.tick());
    EXPECT_TRUE(run.output.valid);
    EXPECT_FLOAT_EQ(run.output.trajectory.x, 0.25f);
}
