// The second-session check's first test (tests/cmake/second-session-check.sh): a program that
// opens a window, as most test programs do, so that it needs the prefix's desktop.
// session_probe.exe --leave-child also starts a copy of itself that inherits its standard
// handles and outlives it, as a helper left running by a test would.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD childLifetimeMs = 120000;

bool leaveChild() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    std::wstring commandLine = L"\"" + std::wstring(path, length) + L"\" --child";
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
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"--child") == 0) {
        // Stands for a helper that a test left running: it ends with the session's server.
        ::Sleep(childLifetimeMs);
        return 0;
    }
    const HWND window = ::CreateWindowExW(0, L"Static", L"session probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        std::fputs("session probe: no window\n", stderr);
        return 1;
    }
    ::DestroyWindow(window);
    if (argc == 2 && std::wcscmp(argv[1], L"--leave-child") == 0 && !leaveChild()) {
        std::fputs("session probe: the child did not start\n", stderr);
        return 1;
    }
    std::puts("session probe: ok");
    return 0;
}
