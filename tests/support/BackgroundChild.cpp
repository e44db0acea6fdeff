#include "tests/support/BackgroundChild.h"

#include <windows.h>

#include "tests/support/ChildProcess.h"

namespace testsupport {

BackgroundChild::BackgroundChild(const std::wstring& program, const std::wstring& arguments,
                                 const std::wstring& workingFolder) {
    std::wstring commandLine = L"\"" + executableFolder() + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process = info.hProcess;
        pid = info.dwProcessId;
        tid = info.dwThreadId;
    }
}

BackgroundChild::~BackgroundChild() {
    if (process != nullptr) {
        kill();
        CloseHandle(process);
    }
}

long BackgroundChild::wait(unsigned long timeoutMs) {
    if (process == nullptr || WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<long>(code);
}

bool BackgroundChild::isRunning() {
    return process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

void BackgroundChild::kill() {
    if (isRunning()) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 10000);
    }
}

bool waitForNamedMutex(const std::wstring& name, unsigned long timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
        if (mutex != nullptr) {
            CloseHandle(mutex);
            return true;
        }
        Sleep(10);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

}  // namespace testsupport
