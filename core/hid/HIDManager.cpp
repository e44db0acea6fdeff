#include "core/hid/HIDManager.h"

#include <dbt.h>

#include <cstddef>

#include "core/exception/StringException.h"
#include "core/thread/CriticalSectionLock.h"

namespace core::HID {

const wchar_t* const HIDManager::windowClassName = L"HIDManagerHiddenWindow";

HIDManager::HIDManager() : running(0) {
    InitializeCriticalSection(&devicesLock);
    thread = core::util::SharedPointer<core::thread::ThreadEx<HIDManager>>(
        new core::thread::ThreadEx<HIDManager>(this, &HIDManager::hiddenWindowLoop));
    // Set before the thread starts, so that the loop sees it.
    running = 1;
    thread->start();
}

HIDManager::~HIDManager() {
    running = 0;
    thread->join();
    {
        core::thread::CriticalSectionLock guard(&devicesLock);
        devices.clear();
    }
    thread = core::util::SharedPointer<core::thread::ThreadEx<HIDManager>>();
    DeleteCriticalSection(&devicesLock);
}

core::util::SharedPointer<HIDDevice> HIDManager::getDevice(int vendorId, int productId) {
    core::thread::CriticalSectionLock guard(&devicesLock);
    const DeviceKey key(static_cast<std::uint32_t>(vendorId), static_cast<std::uint32_t>(productId));
    auto entry = devices.find(key);
    if (entry == devices.end()) {
        entry = devices.emplace(key, core::util::SharedPointer<HIDDevice>(new HIDDevice(vendorId, productId))).first;
    }
    return entry->second;
}

void HIDManager::onDeviceRemoved(const std::wstring& path) {
    core::thread::CriticalSectionLock guard(&devicesLock);
    for (auto& entry : devices) {
        entry.second->closeIfPath(path);
    }
}

int HIDManager::hiddenWindowLoop() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &HIDManager::hiddenWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = windowClassName;
    if (RegisterClassW(&windowClass) == 0) {
        throw core::exception::StringException("Unable to register HIDManager hidden window class");
    }
    HWND window =
        CreateWindowExW(0, windowClassName, L"", WS_POPUPWINDOW | WS_CLIPSIBLINGS | WS_DLGFRAME | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                        instance, nullptr);
    if (window == nullptr) {
        throw core::exception::StringException("Unable to create HIDManager hidden window");
    }
    // The window procedure reaches the manager through the window, never through
    // getInstance, which could make a second manager while this one is being destroyed.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    HidD_GetHidGuid(&filter.dbcc_classguid);
    RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

    while (running == 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(100);
    }
    return 0;
}

LRESULT CALLBACK HIDManager::hiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE && wParam == DBT_DEVICEREMOVECOMPLETE && lParam != 0) {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
            const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
            // The name runs to the end of the broadcast, which states its own size.
            const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
            std::wstring name;
            if (header->dbch_size > nameOffset) {
                const std::size_t maxLength = (header->dbch_size - nameOffset) / sizeof(wchar_t);
                const wchar_t* text = broadcast->dbcc_name;
                std::size_t length = 0;
                while (length < maxLength && text[length] != L'\0') {
                    ++length;
                }
                name.assign(text, length);
            }
            auto* manager = reinterpret_cast<HIDManager*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (manager != nullptr) {
                manager->onDeviceRemoved(HIDDevice::normalisePath(name));
            }
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace core::HID
