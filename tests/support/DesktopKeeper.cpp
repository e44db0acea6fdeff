// Started by the wine session scripts before any test: holding a hidden window, it makes Wine
// start the prefix's desktop process once, from the session, and keeps it alive until the
// session ends. Otherwise the first test that opens a window starts the desktop process.
// desktop_keeper.exe READY_FILE: once the desktop window of this prefix exists, the file is
// written with the desktop process's id, so that the session waits for its own desktop and
// not for any desktop on the machine, and a check can tell that desktop from another.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "core/memory/KernelHandle.h"
#include "tests/support/DesktopProcess.h"

namespace {

bool writeReadyFile(const wchar_t* path, DWORD desktopProcess) {
    const core::memory::KernelHandle file(
        ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    const std::string text = std::to_string(desktopProcess) + "\n";
    DWORD written = 0;
    return ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND window = ::CreateWindowExW(0, L"Static", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    instance, nullptr);
    const DWORD desktopProcess = testsupport::desktopProcessId();
    if (window == nullptr || desktopProcess == 0 || desktopProcess == ::GetCurrentProcessId()) {
        return 1;
    }
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const bool told = arguments != nullptr && count == 2 && arguments[1][0] != L'\0' &&
                      writeReadyFile(arguments[1], desktopProcess);
    ::LocalFree(arguments);
    if (!told) {
        return 2;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&message);
    }
    return 0;
}
