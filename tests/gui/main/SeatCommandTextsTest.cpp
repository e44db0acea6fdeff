#include "gui/main/SeatCommandTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(SeatCommandTexts, StatusTextForEachMode) {
    const std::uint8_t hardware[3] = {1, 2, 3};
    const std::uint8_t firmware[3] = {4, 10, 255};
    const std::uint8_t fresh[3] = {255, 0, 0};
    EXPECT_EQ(L"Current Mode: Firmware running\nHardware Version: 1.2.3\nFirmware Version: 4.10.255\n",
              GUI::buildSeatStatusText(2, hardware, firmware));
    EXPECT_EQ(
        L"Current Mode: Firmware stopped (Firmware update)\nHardware Version: 1.2.3\n"
        L"No firmware started since last firmware update.\n",
        GUI::buildSeatStatusText(1, hardware, fresh));
    EXPECT_EQ(L"Current Mode: Unknown\nHardware Version: 1.2.3\nFirmware Version: 4.10.255\n",
              GUI::buildSeatStatusText(0, hardware, firmware));
    EXPECT_EQ(L"Current Mode: \nHardware Version: 1.2.3\nFirmware Version: 4.10.255\n",
              GUI::buildSeatStatusText(7, hardware, firmware));
}

TEST(SeatCommandTexts, ForceTestGoesLeftFrontRightBack) {
    ASSERT_EQ(4, GUI::forceTestStepCount);
    EXPECT_EQ(8000, GUI::forceTestSteps[0].first);
    EXPECT_EQ(-8000, GUI::forceTestSteps[0].second);
    EXPECT_EQ(8000, GUI::forceTestSteps[1].second);
    EXPECT_EQ(-8000, GUI::forceTestSteps[2].first);
    EXPECT_EQ(-8000, GUI::forceTestSteps[3].second);
    EXPECT_STREQ(L"Currently applying force to the back. Continue?", GUI::forceTestSteps[3].question);
}

}  // namespace
