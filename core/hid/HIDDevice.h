#pragma once

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}

#include <atomic>
#include <cstdint>
#include <string>

#include "core/hid/HIDTransport.h"
#include "core/memory/KernelHandle.h"

namespace core::HID {

// One HID device, found by its USB ids among the present HID interfaces and opened for
// overlapped report I/O, one pending input and one pending output report at a time.
// Every operation but isConnected holds the device's (recursive) lock.
class HIDDevice {
public:
    // The only report length the device accepts (report id byte and 64 data bytes); a
    // device with other report lengths is refused, since callers' buffers hold this much.
    static constexpr int reportLength = 65;

    HIDDevice(int vendorId, int productId);
    virtual ~HIDDevice();
    HIDDevice(const HIDDevice&) = delete;
    HIDDevice& operator=(const HIDDevice&) = delete;

    // True when the device is open afterwards; an open device is kept as it is.
    bool open();
    // Safe on a closed device. Cancels pending transfers; both directions are idle after.
    void close();
    bool isConnected() const { return connected == 1; }
    // Closes the device when its path equals path exactly.
    void closeIfPath(const std::wstring& path);

    // buffer holds reportLength bytes and stays valid until the transfer completes or
    // the device is closed.
    bool startReadInputReport(unsigned char* buffer);
    // Sets buffer[0], the report id, to 0 first.
    bool startWriteOutputReport(unsigned char* buffer);
    bool waitForReadComplete(DWORD milliseconds);
    bool waitForWriteComplete(DWORD milliseconds);

    std::wstring getDevicePath();
    HIDP_CAPS getCapabilities();
    int getVendorId() const { return vendorId; }
    int getProductId() const { return productId; }

    // Replaces the system calls behind the device (null restores the system's own).
    // Closes the device first.
    void setTransport(HIDTransport* replacement);

    // The path form used for comparisons: every character upper-cased on its own.
    static std::wstring normalisePath(const std::wstring& path);

private:
    void closeHandles();
    bool startTransfer(bool write, unsigned char* buffer, const char* location);
    bool waitForComplete(HANDLE event, DWORD milliseconds, const char* location);

    int vendorId;
    int productId;
    std::atomic<int> connected;
    std::wstring devicePath;
    HIDP_CAPS capabilities;
    OVERLAPPED readOverlapped;
    core::memory::KernelHandle readEvent;
    OVERLAPPED writeOverlapped;
    core::memory::KernelHandle writeEvent;
    HANDLE queryHandle;
    HANDLE readHandle;
    HANDLE writeHandle;
    CRITICAL_SECTION lock;
    HIDTransport* transport;
};

}  // namespace core::HID
