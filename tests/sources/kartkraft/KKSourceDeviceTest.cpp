#include <gtest/gtest.h>

#include "KartKraftFixtures.h"
#include "sources/factory/SourceFactory.h"
#include "sources/kartkraft/KKSourceDevice.h"
#include "tests/sources/udp/LoopbackSource.h"
#include "tests/support/CapturingLogger.h"

TEST(KKSourceDeviceTest, TheFactorysSourceReadsFlatcMessagesOffTheWire) {
    testsupport::CapturingLogger::install();
    testsupport::LoopbackSource run(&Source::createSourceDevice, Source::SourceId::KK);
    const auto* device = dynamic_cast<Source::KK::KKSourceDevice*>(run.device.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getDecoder().getHandlingLever().y, 0.8f);  // the kart's own lever arm
    EXPECT_EQ(device->getDecoder().getHandlingLever().z, 0.6f);
    ASSERT_TRUE(run.isListening());
    ASSERT_EQ(run.messages.lines.size(), 1u);
    EXPECT_EQ(run.messages.lines[0], L"KartKraft Socket initialized. Listening.");

    ASSERT_TRUE(run.send(kkfixtures::roll_90));
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    ASSERT_TRUE(run.send(kkfixtures::timestamp_only));  // no motion: ignored
    ASSERT_TRUE(run.tick());
    EXPECT_FALSE(run.output.valid);
    ASSERT_TRUE(run.send(kkfixtures::roll_90));
    ASSERT_TRUE(run.tick());
    ASSERT_TRUE(run.output.valid);
    EXPECT_NEAR(run.output.attitude.x, 1.0f, 1e-6f);
    EXPECT_NEAR(run.output.attitude.z, 1.0f, 1e-6f);
}
