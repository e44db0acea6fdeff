#include "tests/support/ChildProcess.h"

#include <windows.h>

namespace testsupport {

std::wstring executableFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

long runProgram(const std::wstring& path, const std::wstring& arguments, const std::wstring& workingFolder,
                unsigned long timeoutMs) {
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process)) {
        return -1;
    }
    long code = -1;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

long runChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
              unsigned long timeoutMs) {
    return runProgram(executableFolder() + program, arguments, workingFolder, timeoutMs);
}

}  // namespace testsupport
