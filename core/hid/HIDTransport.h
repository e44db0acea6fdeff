#pragma once

#include <windows.h>

extern "C" {
#include <hidsdi.h>
}

#include <cstdint>
#include <string>

namespace core::HID {

// The few system calls that HIDDevice makes to find a device and move reports. The
// default (SystemHIDTransport) is SetupAPI, hid.dll and overlapped file I/O; a
// replacement must behave like them: a transfer either fails at once (FALSE with the
// error in GetLastError), completes at once (TRUE), or stays pending (FALSE with
// ERROR_IO_PENDING) until the OVERLAPPED's event is set.
class HIDTransport {
public:
    virtual ~HIDTransport() = default;

    // Walks the present HID interfaces for the first one with these ids. On success
    // gives its interface path, its capabilities and the handle opened without access
    // rights while searching (the caller then owns it).
    virtual bool findDevice(std::uint16_t vendorId, std::uint16_t productId, std::wstring& path, HIDP_CAPS& caps,
                            HANDLE& queryHandle) = 0;
    // Opens the interface for overlapped transfers with the given access
    // (GENERIC_READ or GENERIC_WRITE); INVALID_HANDLE_VALUE on failure.
    virtual HANDLE openTransferHandle(const std::wstring& path, DWORD access) = 0;
    virtual BOOL readFile(HANDLE handle, void* buffer, DWORD length, OVERLAPPED* overlapped) = 0;
    virtual BOOL writeFile(HANDLE handle, const void* buffer, DWORD length, OVERLAPPED* overlapped) = 0;
    virtual void cancelIo(HANDLE handle) = 0;
    virtual void closeHandle(HANDLE handle) = 0;
};

}  // namespace core::HID
