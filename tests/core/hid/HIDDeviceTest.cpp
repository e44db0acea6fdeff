#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/hid/HIDManager.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/support/CapturingLogger.h"

namespace {

using core::HID::HIDDevice;
using core::HID::HIDManager;
using testsupport::EmulatedSeat;

constexpr int seatVendor = 0x04D8;
constexpr int seatProduct = 0xFD51;

class HIDDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        seat.install();
        device = HIDManager::getInstance()->getDevice(seatVendor, seatProduct);
    }
    void TearDown() override { seat.uninstall(); }

    testsupport::CapturingLogger* log = nullptr;
    EmulatedSeat seat;
    core::util::SharedPointer<HIDDevice> device;
    unsigned char readBuffer[65] = {};
    unsigned char writeBuffer[65] = {};
};

TEST(HIDManagerTest, HandsOutOneDevicePerIdPair) {
    HIDManager* manager = HIDManager::getInstance();
    EXPECT_EQ(manager, HIDManager::getInstance());
    auto first = manager->getDevice(seatVendor, seatProduct);
    auto again = manager->getDevice(seatVendor, seatProduct);
    auto other = manager->getDevice(seatVendor, 0x0001);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    EXPECT_FALSE(other->isConnected());
}

// No seat exists on this machine: the real search runs and finds nothing, silently.
TEST(HIDManagerTest, RealSearchFindsNoSeat) {
    auto* log = testsupport::CapturingLogger::install();
    HIDDevice device(seatVendor, seatProduct);
    EXPECT_FALSE(device.open());
    EXPECT_FALSE(device.isConnected());
    EXPECT_TRUE(device.getDevicePath().empty());
    EXPECT_EQ(log->text(), "");
}

TEST_F(HIDDeviceTest, OpenKeepsAnOpenDeviceAndStoresThePathUpperCased) {
    ASSERT_TRUE(device->open());
    EXPECT_TRUE(device->isConnected());
    EXPECT_EQ(device->getDevicePath(), HIDDevice::normalisePath(seat.path()));
    EXPECT_NE(device->getDevicePath(), seat.path());
    EXPECT_EQ(device->getCapabilities().OutputReportByteLength, 65);
    EXPECT_EQ(seat.openHandleCount(), 3);

    EXPECT_TRUE(device->open());
    EXPECT_EQ(seat.searchCount(), 1);
    EXPECT_EQ(seat.transferOpenCount(), 2);

    device->close();
    EXPECT_FALSE(device->isConnected());
    EXPECT_TRUE(device->getDevicePath().empty());
    EXPECT_EQ(seat.openHandleCount(), 0);
    device->close();  // safe when closed
}

TEST_F(HIDDeviceTest, RefusesReportLengthsOtherThan65) {
    const USHORT lengths[][2] = {{64, 65}, {65, 64}, {66, 65}, {65, 129}, {0, 0}};
    for (const auto& length : lengths) {
        seat.setReportLengths(length[0], length[1]);
        EXPECT_FALSE(device->open()) << length[0] << "/" << length[1];
        EXPECT_FALSE(device->isConnected());
        EXPECT_EQ(seat.openHandleCount(), 0);
    }
    EXPECT_TRUE(log->contains("unexpected report length"));
}

TEST_F(HIDDeviceTest, FailsWhenTheReadOrWriteHandleCannotBeOpened) {
    for (DWORD access : {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE)}) {
        seat.setOpenFailure(access);
        EXPECT_FALSE(device->open());
        EXPECT_FALSE(device->isConnected());
        EXPECT_TRUE(device->getDevicePath().empty());
        EXPECT_EQ(seat.openHandleCount(), 0);
    }
    seat.setOpenFailure(0);
    EXPECT_TRUE(device->open());
}

TEST_F(HIDDeviceTest, OnePendingTransferPerDirection) {
    ASSERT_TRUE(device->open());
    // The seat says nothing unasked, so the read stays pending.
    ASSERT_TRUE(device->startReadInputReport(readBuffer));
    EXPECT_FALSE(device->startReadInputReport(readBuffer));
    EXPECT_TRUE(log->contains("Error: not ready        (core::HID::HIDDevice::startReadInputReport"));
    EXPECT_FALSE(device->waitForReadComplete(0));
    EXPECT_TRUE(log->contains("Error: timeout        (core::HID::HIDDevice::waitForReadComplete"));

    // A write is not held up by the pending read; its answer completes the read.
    std::memset(writeBuffer, 0x77, sizeof(writeBuffer));
    writeBuffer[1] = 0xFE;
    ASSERT_TRUE(device->startWriteOutputReport(writeBuffer));
    EXPECT_TRUE(device->waitForWriteComplete(0));
    EXPECT_EQ(seat.writtenReports().back()[0], 0);
    EXPECT_TRUE(device->waitForReadComplete(100));
    EXPECT_EQ(readBuffer[1], 0xFE);
}

TEST_F(HIDDeviceTest, IdleWaitsSucceedAtOnce) {
    EXPECT_TRUE(device->waitForReadComplete(0));
    EXPECT_TRUE(device->waitForWriteComplete(0));
    ASSERT_TRUE(device->open());
    EXPECT_TRUE(device->waitForReadComplete(0));
    EXPECT_TRUE(device->waitForWriteComplete(0));
}

TEST_F(HIDDeviceTest, CloseEndsPendingTransfersAndLeavesValidIdleWaits) {
    ASSERT_TRUE(device->open());
    seat.setWritesHang(true);
    ASSERT_TRUE(device->startReadInputReport(readBuffer));
    ASSERT_TRUE(device->startWriteOutputReport(writeBuffer));
    EXPECT_FALSE(device->waitForWriteComplete(10));
    device->close();

    // Waits find live, signalled events; starts fail on the closed handles, not on a
    // transfer that seems to be pending.
    EXPECT_TRUE(device->waitForReadComplete(0));
    EXPECT_TRUE(device->waitForWriteComplete(0));
    EXPECT_FALSE(device->startWriteOutputReport(writeBuffer));
    EXPECT_TRUE(log->contains("Error: 6        (core::HID::HIDDevice::startWriteOutputReport"));
    EXPECT_TRUE(device->waitForWriteComplete(0));

    seat.setWritesHang(false);
    ASSERT_TRUE(device->open());
    EXPECT_TRUE(device->startWriteOutputReport(writeBuffer));
    EXPECT_TRUE(device->waitForWriteComplete(100));
}

TEST_F(HIDDeviceTest, RefusedStartLeavesTheDirectionIdle) {
    ASSERT_TRUE(device->open());
    seat.setWriteError(ERROR_GEN_FAILURE);
    EXPECT_FALSE(device->startWriteOutputReport(writeBuffer));
    EXPECT_TRUE(log->contains("Error: 31"));
    seat.setWriteError(0);
    EXPECT_TRUE(device->startWriteOutputReport(writeBuffer));
    EXPECT_TRUE(device->waitForWriteComplete(100));
}

TEST_F(HIDDeviceTest, DestructorClosesEveryHandle) {
    {
        HIDDevice own(seatVendor, seatProduct);
        own.setTransport(&seat);
        ASSERT_TRUE(own.open());
        ASSERT_TRUE(own.startReadInputReport(readBuffer));
        EXPECT_EQ(seat.openHandleCount(), 3);
    }
    EXPECT_EQ(seat.openHandleCount(), 0);
}

// The removal notice travels through the manager's hidden window, as Windows sends it.
void sendRemovalNotice(const std::wstring& path) {
    // Other test processes on the same desktop have a window of that class too.
    HWND window = nullptr;
    for (int i = 0; i < 500 && window == nullptr; ++i) {
        for (HWND w = FindWindowExW(nullptr, nullptr, HIDManager::windowClassName, nullptr); w != nullptr;
             w = FindWindowExW(nullptr, w, HIDManager::windowClassName, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId()) {
                window = w;
                break;
            }
        }
        if (window == nullptr) {
            Sleep(20);
        }
    }
    ASSERT_NE(window, nullptr);
    const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (path.size() + 1) * sizeof(wchar_t);
    std::vector<unsigned char> storage(size, 0);
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
    broadcast->dbcc_size = static_cast<DWORD>(size);
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(broadcast->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(broadcast),
                        SMTO_NORMAL, 5000, &result);
}

TEST_F(HIDDeviceTest, RemovalNoticeClosesOnlyTheNamedDeviceInAnyLetterCase) {
    ASSERT_TRUE(device->open());
    sendRemovalNotice(L"\\\\?\\hid#vid_046d&pid_c52b#other");
    EXPECT_TRUE(device->isConnected());

    std::wstring lower = seat.path();
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(towlower(c));
    }
    sendRemovalNotice(lower);
    EXPECT_FALSE(device->isConnected());
    EXPECT_EQ(seat.openHandleCount(), 0);
}

}  // namespace
