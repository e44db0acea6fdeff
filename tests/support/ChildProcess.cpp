#include "tests/support/ChildProcess.h"

#include <windows.h>

#include "core/memory/KernelHandle.h"
#include "core/memory/ProcessLookup.h"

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
    const core::memory::KernelHandle thread(process.hThread);
    const core::memory::KernelHandle child(process.hProcess);
    long code = -1;
    if (WaitForSingleObject(child.get(), timeoutMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        GetExitCodeProcess(child.get(), &exitCode);
        code = static_cast<long>(exitCode);
    } else {
        TerminateProcess(child.get(), 1);
    }
    return code;
}

long runChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
              unsigned long timeoutMs) {
    return runProgram(executableFolder() + program, arguments, workingFolder, timeoutMs);
}

std::vector<unsigned long> processIdsNamed(const std::wstring& name) {
    std::vector<unsigned long> ids;
    core::memory::ProcessLookup::forEachProcessNamed(name.c_str(), [&ids](DWORD id) {
        ids.push_back(id);
        return true;
    });
    return ids;
}

bool terminateProcessById(unsigned long id) {
    const core::memory::KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) {
        return false;
    }
    TerminateProcess(process.get(), 9);
    WaitForSingleObject(process.get(), 5000);
    return true;
}

}  // namespace testsupport
