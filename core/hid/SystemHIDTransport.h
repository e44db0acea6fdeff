#pragma once

#include "core/hid/HIDTransport.h"

namespace core::HID {

// HID over SetupAPI, hid.dll and overlapped file handles.
class SystemHIDTransport : public HIDTransport {
public:
    // The one process-wide instance.
    static SystemHIDTransport& instance();

    bool findDevice(std::uint16_t vendorId, std::uint16_t productId, std::wstring& path, HIDP_CAPS& caps,
                    HANDLE& queryHandle) override;
    HANDLE openTransferHandle(const std::wstring& path, DWORD access) override;
    BOOL readFile(HANDLE handle, void* buffer, DWORD length, OVERLAPPED* overlapped) override;
    BOOL writeFile(HANDLE handle, const void* buffer, DWORD length, OVERLAPPED* overlapped) override;
    void cancelIo(HANDLE handle) override;
    void closeHandle(HANDLE handle) override;
};

}  // namespace core::HID
