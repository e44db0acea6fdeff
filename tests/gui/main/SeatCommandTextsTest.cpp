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

TEST(SeatCommandTexts, FirmwareConfirmationOffersAnUpdateOrAnInstall) {
    const std::uint8_t rom[3] = {2, 10, 0};
    const std::uint8_t installed[3] = {1, 9, 254};
    const std::uint8_t none[3] = {255, 1, 2};
    EXPECT_EQ(
        L"This file contains firmware version: 2.10.0\nYour Morva currently uses firmware version: 1.9.254\n"
        L"Do you want to update the firmware with this version?",
        GUI::buildFirmwareConfirmationText(rom, installed));
    EXPECT_EQ(
        L"This file contains firmware version: 2.10.0\nYour Morva currently has no firmware installed\n"
        L"Do you want to install this version of the firmware?",
        GUI::buildFirmwareConfirmationText(rom, none));
}

TEST(SeatCommandTexts, FirmwareFilesOtherThanRom) {
    EXPECT_FALSE(GUI::hasExtensionOtherThanRom(L"C:\\Firmware\\seat.rom"));
    EXPECT_FALSE(GUI::hasExtensionOtherThanRom(L"C:\\Firmware\\seat.ROM"));
    EXPECT_FALSE(GUI::hasExtensionOtherThanRom(L"C:\\fw.2\\seat"));
    EXPECT_FALSE(GUI::hasExtensionOtherThanRom(L"seat."));
    EXPECT_TRUE(GUI::hasExtensionOtherThanRom(L"C:\\Firmware\\seat.bin"));
    EXPECT_TRUE(GUI::hasExtensionOtherThanRom(L"C:/Firmware/seat.rom.txt"));
    EXPECT_TRUE(GUI::hasExtensionOtherThanRom(L"seat.romx"));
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
