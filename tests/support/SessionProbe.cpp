// The second-session check's first test (tests/cmake/second-session-check.sh): a program that
// opens a window, as most test programs do, so that it needs the prefix's desktop, and says
// which process owns the desktop it found.
// session_probe.exe --leave-child SECONDS also starts a copy of itself that inherits its
// standard handles and lives that long, as a helper left running by a test would.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "core/memory/KernelHandle.h"
#include "tests/support/DesktopProcess.h"

namespace {

// A whole positive number of seconds, or 0 for anything else.
DWORD parseSeconds(const wchar_t* text) {
    wchar_t* end = nullptr;
    const unsigned long seconds = std::wcstoul(text, &end, 10);
    return end != text && *end == L'\0' && seconds <= 86400 ? seconds : 0;
}

bool leaveChild(DWORD lifetimeSeconds) {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    std::wstring commandLine =
        L"\"" + std::wstring(path, length) + L"\" --child " + std::to_wstring(lifetimeSeconds);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        ::SetHandleInformation(::GetStdHandle(which), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return false;
    }
    const core::memory::KernelHandle thread(process.hThread);
    const core::memory::KernelHandle child(process.hProcess);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool withLifetime = argc == 3 && parseSeconds(argv[2]) != 0;
    if (withLifetime && std::wcscmp(argv[1], L"--child") == 0) {
        // Stands for a helper that a test left running: it ends with the session's server.
        ::Sleep(parseSeconds(argv[2]) * 1000);
        return 0;
    }
    const bool leave = withLifetime && std::wcscmp(argv[1], L"--leave-child") == 0;
    if (argc != 1 && !leave) {
        std::fputs("session probe: usage: session_probe.exe [--leave-child SECONDS]\n", stderr);
        return 2;
    }
    const HWND window = ::CreateWindowExW(0, L"Static", L"session probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        std::fputs("session probe: no window\n", stderr);
        return 1;
    }
    const DWORD desktopProcess = testsupport::desktopProcessId();
    ::DestroyWindow(window);
    if (desktopProcess == 0) {
        std::fputs("session probe: no desktop\n", stderr);
        return 1;
    }
    std::printf("session probe: desktop of process %lu\n", desktopProcess);
    if (leave && !leaveChild(parseSeconds(argv[2]))) {
        std::fputs("session probe: the child did not start\n", stderr);
        return 1;
    }
    std::puts("session probe: ok");
    return 0;
}
