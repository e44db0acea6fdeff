#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/hid/HIDDevice.h"
#include "core/thread/ThreadEx.h"
#include "core/util/SharedPointer.h"
#include "core/util/Singleton.h"

namespace core::HID {

// Hands out one shared HIDDevice per pair of USB ids and closes a device as soon as
// Windows reports its removal. Its thread runs a hidden window for removal notices from
// the first getInstance to the end of the process.
class HIDManager : public core::util::Singleton<HIDManager> {
public:
    ~HIDManager() override;

    // The map's device for the pair, made (closed) on the first request; never opened here.
    core::util::SharedPointer<HIDDevice> getDevice(int vendorId, int productId);
    // Closes every device whose path is path (already upper-cased).
    void onDeviceRemoved(const std::wstring& path);

    // The class name of the hidden window.
    static const wchar_t* const windowClassName;

private:
    friend class core::util::Singleton<HIDManager>;
    HIDManager();

    int hiddenWindowLoop();
    static LRESULT CALLBACK hiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    using DeviceKey = std::pair<std::uint32_t, std::uint32_t>;

    core::util::SharedPointer<core::thread::ThreadEx<HIDManager>> thread;
    std::atomic<unsigned char> running;
    std::map<DeviceKey, core::util::SharedPointer<HIDDevice>> devices;
    CRITICAL_SECTION devicesLock;
};

}  // namespace core::HID
