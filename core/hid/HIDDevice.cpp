#include "core/hid/HIDDevice.h"

#include <cwctype>

#include "core/hid/SystemHIDTransport.h"
#include "core/log/Log.h"
#include "core/thread/CriticalSectionLock.h"

namespace core::HID {

namespace {

// How long close waits for a cancelled transfer to finish before it calls the
// direction idle.
constexpr DWORD cancelWaitMilliseconds = 1000;

bool isSignalled(HANDLE event) {
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

}  // namespace

HIDDevice::HIDDevice(int vendorId, int productId)
    : vendorId(vendorId),
      productId(productId),
      connected(0),
      capabilities(),
      readOverlapped(),
      readEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      writeOverlapped(),
      writeEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      queryHandle(INVALID_HANDLE_VALUE),
      readHandle(INVALID_HANDLE_VALUE),
      writeHandle(INVALID_HANDLE_VALUE),
      transport(&SystemHIDTransport::instance()) {
    // The events live as long as the device, so that a wait after close finds a valid,
    // signalled handle instead of a closed one.
    readOverlapped.hEvent = readEvent.get();
    writeOverlapped.hEvent = writeEvent.get();
    InitializeCriticalSection(&lock);
}

HIDDevice::~HIDDevice() {
    close();
    DeleteCriticalSection(&lock);
}

std::wstring HIDDevice::normalisePath(const std::wstring& path) {
    std::wstring upper(path);
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    }
    return upper;
}

void HIDDevice::setTransport(HIDTransport* replacement) {
    core::thread::CriticalSectionLock guard(&lock);
    close();
    transport = replacement != nullptr ? replacement : &SystemHIDTransport::instance();
}

bool HIDDevice::open() {
    core::thread::CriticalSectionLock guard(&lock);
    if (connected == 1) {
        return true;
    }
    std::wstring path;
    HIDP_CAPS caps = {};
    HANDLE query = INVALID_HANDLE_VALUE;
    if (!transport->findDevice(static_cast<std::uint16_t>(vendorId), static_cast<std::uint16_t>(productId), path, caps,
                               query)) {
        return false;
    }
    if (caps.InputReportByteLength != reportLength || caps.OutputReportByteLength != reportLength) {
        MORVA_LOG_WARNING("core::HID::HIDDevice::open", "Error: unexpected report length (input "
                                                            << caps.InputReportByteLength << ", output "
                                                            << caps.OutputReportByteLength << ")");
        transport->closeHandle(query);
        return false;
    }
    queryHandle = query;
    devicePath = normalisePath(path);
    capabilities = caps;
    writeHandle = transport->openTransferHandle(path, GENERIC_WRITE);
    readHandle = transport->openTransferHandle(path, GENERIC_READ);
    if (writeHandle == INVALID_HANDLE_VALUE || readHandle == INVALID_HANDLE_VALUE) {
        MORVA_LOG_WARNING("core::HID::HIDDevice::open", "Error: unable to open device for transfers");
        closeHandles();
        return false;
    }
    readOverlapped = OVERLAPPED();
    readOverlapped.hEvent = readEvent.get();
    writeOverlapped = OVERLAPPED();
    writeOverlapped.hEvent = writeEvent.get();
    SetEvent(readEvent.get());
    SetEvent(writeEvent.get());
    connected = 1;
    return true;
}

void HIDDevice::close() {
    core::thread::CriticalSectionLock guard(&lock);
    connected = 0;
    closeHandles();
}

void HIDDevice::closeHandles() {
    if (queryHandle != INVALID_HANDLE_VALUE) {
        transport->closeHandle(queryHandle);
    }
    // A cancelled transfer may still be finishing; wait a little for it so that the
    // caller's buffer is no longer written when close returns.
    const HANDLE handles[2] = {readHandle, writeHandle};
    const HANDLE events[2] = {readEvent.get(), writeEvent.get()};
    for (int i = 0; i < 2; ++i) {
        if (handles[i] != INVALID_HANDLE_VALUE) {
            transport->cancelIo(handles[i]);
            if (!isSignalled(events[i])) {
                WaitForSingleObject(events[i], cancelWaitMilliseconds);
            }
            transport->closeHandle(handles[i]);
        }
        SetEvent(events[i]);
    }
    queryHandle = INVALID_HANDLE_VALUE;
    readHandle = INVALID_HANDLE_VALUE;
    writeHandle = INVALID_HANDLE_VALUE;
    devicePath.clear();
}

void HIDDevice::closeIfPath(const std::wstring& path) {
    core::thread::CriticalSectionLock guard(&lock);
    if (!devicePath.empty() && devicePath == path) {
        close();
    }
}

bool HIDDevice::startReadInputReport(unsigned char* buffer) {
    core::thread::CriticalSectionLock guard(&lock);
    return startTransfer(false, buffer, "core::HID::HIDDevice::startReadInputReport");
}

bool HIDDevice::startWriteOutputReport(unsigned char* buffer) {
    core::thread::CriticalSectionLock guard(&lock);
    return startTransfer(true, buffer, "core::HID::HIDDevice::startWriteOutputReport");
}

bool HIDDevice::startTransfer(bool write, unsigned char* buffer, const char* location) {
    HANDLE event = write ? writeEvent.get() : readEvent.get();
    if (!isSignalled(event)) {
        MORVA_LOG_WARNING(location, "Error: not ready");
        return false;
    }
    ResetEvent(event);
    BOOL started;
    if (write) {
        buffer[0] = 0;
        started = transport->writeFile(writeHandle, buffer, capabilities.OutputReportByteLength, &writeOverlapped);
    } else {
        started = transport->readFile(readHandle, buffer, capabilities.InputReportByteLength, &readOverlapped);
    }
    if (!started) {
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) {
            // Nothing is pending after a refused start.
            SetEvent(event);
            MORVA_LOG_WARNING(location, "Error: " << error);
            return false;
        }
    }
    return true;
}

bool HIDDevice::waitForReadComplete(DWORD milliseconds) {
    core::thread::CriticalSectionLock guard(&lock);
    return waitForComplete(readEvent.get(), milliseconds, "core::HID::HIDDevice::waitForReadComplete");
}

bool HIDDevice::waitForWriteComplete(DWORD milliseconds) {
    core::thread::CriticalSectionLock guard(&lock);
    return waitForComplete(writeEvent.get(), milliseconds, "core::HID::HIDDevice::waitForWriteComplete");
}

bool HIDDevice::waitForComplete(HANDLE event, DWORD milliseconds, const char* location) {
    const DWORD result = WaitForSingleObject(event, milliseconds);
    if (result == WAIT_OBJECT_0) {
        return true;
    }
    if (result == WAIT_TIMEOUT) {
        MORVA_LOG_WARNING(location, "Error: timeout");
    } else {
        MORVA_LOG_WARNING(location, "Error: unexpected result");
    }
    return false;
}

std::wstring HIDDevice::getDevicePath() {
    core::thread::CriticalSectionLock guard(&lock);
    return devicePath;
}

HIDP_CAPS HIDDevice::getCapabilities() {
    core::thread::CriticalSectionLock guard(&lock);
    return capabilities;
}

}  // namespace core::HID
