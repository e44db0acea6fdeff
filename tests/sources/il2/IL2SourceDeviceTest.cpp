#include <gtest/gtest.h>

#include "sources/factory/SourceFactory.h"
#include "sources/il2/IL2SourceDevice.h"
#include "tests/sources/udp/Datagram.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"

namespace {

std::vector<std::uint8_t> motion(std::uint32_t tick) {
    testsupport::Datagram d(44);
    d.u32(0, 0x494C0100).u32(4, tick).f32(36, 9.81f);
    return d.bytes;
}

}  // namespace

TEST(IL2SourceDeviceTest, TheFactorysSourceShowsTwoBlanksAfterItsName) {
    testsupport::CapturingLogger::install();
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::IL2);
    ASSERT_NE(dynamic_cast<Source::IL2::IL2SourceDevice*>(run.device.get()), nullptr);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"IL-2 Great Battles  Socket initialized. Listening.");

    ASSERT_TRUE(run.send(motion(100)));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    ASSERT_TRUE(run.send(motion(101)));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.trajectory.x, 1.0f, 1e-5f);  // ay of 1 G becomes x
}
