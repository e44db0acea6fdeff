#include "tests/support/BackgroundChild.h"

#include <windows.h>

#include <filesystem>

#include "tests/support/ChildProcess.h"
#include "tests/support/WaitUntil.h"

namespace testsupport {

BackgroundChild::BackgroundChild(const std::wstring& program, const std::wstring& arguments,
                                 const std::wstring& workingFolder) {
    const std::wstring path = std::filesystem::path(program).is_absolute() ? program : executableFolder() + program;
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        const core::memory::KernelHandle thread(info.hThread);
        process.reset(info.hProcess);
        pid = info.dwProcessId;
        tid = info.dwThreadId;
    }
}

BackgroundChild::~BackgroundChild() {
    kill();
}

long BackgroundChild::wait(unsigned long timeoutMs) {
    if (!process || WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

bool BackgroundChild::isRunning() {
    return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void BackgroundChild::kill() {
    if (isRunning()) {
        TerminateProcess(process.get(), 99);
        WaitForSingleObject(process.get(), 10000);
    }
}

bool waitForNamedMutex(const std::wstring& name, unsigned long timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (core::memory::KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, name.c_str()))) {
            return true;
        }
        Sleep(10);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

bool waitForOpenEnd(const std::wstring& mutexName, unsigned long timeoutMs) {
    return waitUntil(
        [&] {
            const core::memory::KernelHandle mutex(
                OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, mutexName.c_str()));
            if (!mutex) {
                return false;
            }
            const DWORD waited = WaitForSingleObject(mutex.get(), 0);
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
                // Free: given back at once, for its end to take.
                ReleaseMutex(mutex.get());
                return false;
            }
            return waited == WAIT_TIMEOUT;
        },
        timeoutMs);
}

}  // namespace testsupport
