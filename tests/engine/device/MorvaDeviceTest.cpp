#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/hid/HIDDevice.h"
#include "engine/device/MorvaDevice.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"

namespace {

using Morva::MorvaDevice;
using testsupport::EmulatedSeat;

std::int16_t wordAt(const EmulatedSeat::Report& report, int offset) {
    return static_cast<std::int16_t>(report[offset] | (report[offset + 1] << 8));
}

class MorvaDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        seat.install();
    }
    void TearDown() override { seat.uninstall(); }

    testsupport::CapturingLogger* log = nullptr;
    EmulatedSeat seat;
};

TEST_F(MorvaDeviceTest, ConnectReadsTheDeviceInfo) {
    seat.setVersions({{1, 2, 3}}, {{255, 0, 9}});
    MorvaDevice device(false);
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(device.getDeviceInfo().mode, 0);
    ASSERT_TRUE(device.connect());
    EXPECT_TRUE(device.isConnected());
    const Morva::DeviceInfo info = device.getDeviceInfo();
    EXPECT_EQ(info.mode, 2);
    EXPECT_EQ(std::vector<int>(info.hardwareVersion, info.hardwareVersion + 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(info.firmwareVersion, info.firmwareVersion + 3), (std::vector<int>{255, 0, 9}));
    ASSERT_EQ(seat.writeCount(), 1u);
    EXPECT_EQ(seat.writtenReports()[0][0], 0);
    EXPECT_EQ(seat.writtenReports()[0][1], 0xFE);

    device.disconnect();
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(device.getDeviceInfo().mode, 0);
    EXPECT_EQ(device.getDeviceInfo().firmwareVersion[0], 255);
}

TEST_F(MorvaDeviceTest, NoSeatMeansUnableToConnect) {
    seat.unplug();
    MorvaDevice device(false);
    EXPECT_FALSE(device.connect());
    EXPECT_TRUE(log->contains("Unable to connect        (Morva::MorvaDevice::connect"));
}

TEST_F(MorvaDeviceTest, ForceWordsAreClampedAndTruncated) {
    struct Case {
        float first, second;
        std::int16_t third;
        std::int16_t expectFirst, expectSecond;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1.5f, -2.0f, 200, 32767, -32767}, {0.00002f, -0.00002f, 0, 0, 0}, {0.5f, -0.5f, 200, 16383, -16383},
        {1.0f, -1.0f, -5, 32767, -32767},  {nan, inf, 200, 0, 0},          {-inf, -nan, 200, 0, 0},
    };
    MorvaDevice device(false);
    ASSERT_TRUE(device.connect());
    for (const Case& c : cases) {
        ASSERT_TRUE(device.setForce(c.first, c.second, c.third));
        const EmulatedSeat::Report report = seat.writtenReports().back();
        EXPECT_EQ(report[1], 0xB1);
        EXPECT_EQ(wordAt(report, 2), c.expectFirst) << c.first;
        EXPECT_EQ(wordAt(report, 4), c.expectSecond) << c.second;
        EXPECT_EQ(wordAt(report, 6), c.third);
    }
}

TEST_F(MorvaDeviceTest, DutyCycleReportBytes) {
    MorvaDevice device(false);
    ASSERT_TRUE(device.connect());
    ASSERT_TRUE(device.setDutyCycles(8000, -8000));
    const EmulatedSeat::Report report = seat.writtenReports().back();
    EXPECT_EQ(std::vector<int>(report.begin() + 1, report.begin() + 6),
              (std::vector<int>{0xB2, 0x40, 0x1F, 0xC0, 0xE0}));
}

TEST_F(MorvaDeviceTest, ForceAndDutyCyclesNeedFirmwareMode) {
    seat.setMode(1);
    MorvaDevice device(false);
    ASSERT_TRUE(device.connect());
    const std::size_t before = seat.writeCount();
    EXPECT_FALSE(device.setForce(0.5f, 1.5f, 200));
    EXPECT_EQ(device.getFirstForce(), 16383);
    EXPECT_EQ(device.getSecondForce(), 32767);
    EXPECT_EQ(device.getThirdWord(), 200);
    EXPECT_FALSE(device.setDutyCycles(1, 2));
    EXPECT_EQ(seat.writeCount(), before);
    EXPECT_TRUE(log->contains("Device not connected or not in FW mode        (Morva::MorvaDevice::setForce"));
    EXPECT_TRUE(log->contains("Device not connected or not in FW mode        (Morva::MorvaDevice::setDutyCycles"));

    device.disconnect();
    EXPECT_FALSE(device.setForce(0, 0, 0));
    EXPECT_FALSE(device.restartDevice(2));
    EXPECT_TRUE(log->contains("Device not connected        (Morva::MorvaDevice::restartDevice"));
}

TEST_F(MorvaDeviceTest, TimeOutsFailTheCommand) {
    MorvaDevice device(false);
    ASSERT_TRUE(device.connect());
    seat.setWritesHang(true);
    EXPECT_FALSE(device.setForce(0.1f, 0.1f, 200));
    EXPECT_TRUE(log->contains("Error: timeout        (core::HID::HIDDevice::waitForWriteComplete"));
    EXPECT_TRUE(log->contains("Error sending SET FORCE command"));
    // The hung write is still pending: the next command cannot start.
    EXPECT_FALSE(device.setDutyCycles(1, 1));
    EXPECT_TRUE(log->contains("Error: not ready        (core::HID::HIDDevice::startWriteOutputReport"));
    EXPECT_TRUE(log->contains("Error sending SET DC command"));
    EXPECT_FALSE(device.restartDevice(1));
    EXPECT_TRUE(log->contains("Error sending RESTART command"));
    // A failed command does not disconnect.
    EXPECT_TRUE(device.isConnected());
    EXPECT_FALSE(device.retrieveDeviceInfo());
    EXPECT_TRUE(log->contains("Error sending GET DEVICE INFO command"));
}

TEST_F(MorvaDeviceTest, SilentSeatFailsToConnect) {
    seat.setSilent(true);
    MorvaDevice device(false);
    EXPECT_FALSE(device.connect());
    EXPECT_TRUE(log->contains("Error: timeout        (core::HID::HIDDevice::waitForReadComplete"));
    EXPECT_TRUE(log->contains("Error receiving GET DEVICE INFO answer"));
    EXPECT_TRUE(log->contains("Unable to retrieve device info"));
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(device.getDeviceInfo().mode, 0);
}

TEST_F(MorvaDeviceTest, WrongInfoAnswerFailsConnectAndKeepsTheResetInfo) {
    seat.setInfoReplyCode(0xB1);
    MorvaDevice device(false);
    EXPECT_FALSE(device.connect());
    EXPECT_TRUE(log->contains("Error unexpected GET DEVICE INFO answer"));
    EXPECT_FALSE(device.isConnected());
    const Morva::DeviceInfo info = device.getDeviceInfo();
    EXPECT_EQ(info.mode, 0);
    EXPECT_EQ(info.hardwareVersion[0], 255);
    EXPECT_EQ(info.firmwareVersion[2], 255);
}

TEST_F(MorvaDeviceTest, RestartIntoEitherMode) {
    for (std::uint8_t mode : {std::uint8_t(1), std::uint8_t(2)}) {
        seat.setMode(mode == 1 ? 2 : 1);
        seat.setRestartBehaviour(3);
        MorvaDevice device(false);
        ASSERT_TRUE(device.connect());
        ASSERT_TRUE(device.restartDevice(mode));
        const EmulatedSeat::Report report = seat.writtenReports().back();
        EXPECT_EQ(report[1], 0xFF);
        EXPECT_EQ(report[2], mode);
        EXPECT_FALSE(device.isConnected());
        EXPECT_EQ(device.getDeviceInfo().mode, 0);
        EXPECT_EQ(device.getDeviceInfo().hardwareVersion[1], 255);
        // Gone for three searches, then back in the mode asked for.
        int attempts = 0;
        while (!device.connect() && attempts < 10) {
            ++attempts;
        }
        EXPECT_EQ(attempts, 3);
        EXPECT_EQ(device.getDeviceInfo().mode, mode);
    }
}

TEST_F(MorvaDeviceTest, SeatObjectsShareOneOpenDevice) {
    MorvaDevice first(false);
    MorvaDevice second(false);
    ASSERT_TRUE(first.connect());
    EXPECT_TRUE(second.isConnected());
    first.disconnect();
    EXPECT_FALSE(second.isConnected());
}

TEST_F(MorvaDeviceTest, UnplugClosesTheDeviceUnderneath) {
    MorvaDevice device(false);
    ASSERT_TRUE(device.connect());
    seat.unplug();
    EXPECT_FALSE(device.isConnected());
    EXPECT_EQ(device.getDeviceInfo().mode, 2);  // the last info stays
    EXPECT_FALSE(device.setForce(0.2f, 0.2f, 200));
    EXPECT_TRUE(log->contains("Device not connected or not in FW mode"));
    seat.plugIn();
    EXPECT_TRUE(device.connect());
    EXPECT_TRUE(device.setForce(0.2f, 0.2f, 200));
}

TEST_F(MorvaDeviceTest, VirtualSeatIsAlwaysThereAndSendsNothing) {
    MorvaDevice device(true);
    auto check = [&device]() {
        EXPECT_TRUE(device.isConnected());
        const Morva::DeviceInfo info = device.getDeviceInfo();
        EXPECT_EQ(info.mode, 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(info.hardwareVersion[i], 255);
            EXPECT_EQ(info.firmwareVersion[i], 255);
        }
    };
    check();
    EXPECT_TRUE(device.connect());
    EXPECT_TRUE(device.retrieveDeviceInfo());
    EXPECT_TRUE(device.setForce(0.5f, std::nanf(""), 200));
    EXPECT_TRUE(device.setDutyCycles(8000, -8000));
    EXPECT_TRUE(device.restartDevice(1));
    check();
    device.disconnect();
    check();
    EXPECT_EQ(seat.writeCount(), 0u);
    EXPECT_EQ(seat.searchCount(), 0);
    EXPECT_EQ(log->text(), "");
}

}  // namespace

// The boot loader side of the emulated seat, which the firmware update drives.
TEST(EmulatedSeatTest, BootLoaderErasesAndProgramsWithLineChecksums) {
    EmulatedSeat seat;
    seat.setMode(1);
    core::HID::HIDDevice device(EmulatedSeat::vendorId, EmulatedSeat::productId);
    device.setTransport(&seat);
    ASSERT_TRUE(device.open());
    unsigned char out[65] = {};
    unsigned char in[65] = {};
    auto command = [&]() {
        return device.startWriteOutputReport(out) && device.waitForWriteComplete(100) &&
               device.startReadInputReport(in) && device.waitForReadComplete(100);
    };
    out[1] = 0xA1;
    ASSERT_TRUE(command());
    EXPECT_EQ(in[1], 0xA1);
    EXPECT_TRUE(seat.isErased());

    const std::vector<std::uint8_t> data = {0x10, 0x20, 0x30};
    out[1] = 0xA2;
    const unsigned char line[] = {0x45, 0x23, 0x01, 0x00, 0x03, 0x10, 0x20, 0x30};
    std::memcpy(&out[4], line, sizeof(line));
    ASSERT_TRUE(command());
    EXPECT_EQ(in[1], 0xA2);
    EXPECT_EQ(in[2], EmulatedSeat::lineChecksum(0x12345, data));
    EXPECT_EQ(seat.programMemory().at(0x12345), data);

    seat.corruptNextChecksum();
    ASSERT_TRUE(command());
    EXPECT_NE(in[2], EmulatedSeat::lineChecksum(0x12345, data));
}
