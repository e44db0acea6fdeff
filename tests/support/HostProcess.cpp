#include "tests/support/HostProcess.h"

#include <windows.h>

#include <filesystem>
#include <iostream>
#include <utility>

#include "tests/support/TempFolder.h"

namespace testsupport {

HostProcess::HostProcess(const std::wstring& program, const std::wstring& arguments, const std::string& folder,
                         std::string exitCommand)
    : programPath(program), workingFolder(folder), exitCommand(std::move(exitCommand)) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE ourInput = nullptr;
    HANDLE ourOutput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &ourInput, &inherit, 0)) {
        return;
    }
    const core::memory::KernelHandle childInputOwner(childInput);
    input.reset(ourInput);
    if (!CreatePipe(&ourOutput, &childOutput, &inherit, 0)) {
        return;
    }
    const core::memory::KernelHandle childOutputOwner(childOutput);
    output.reset(ourOutput);
    // Only the child's ends are inherited: the child must see the end of its input when
    // this side closes.
    SetHandleInformation(input.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = childOutput;
    const std::wstring wideFolder = std::filesystem::path(folder).wstring();
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, wideFolder.c_str(), &startup,
                       &started)) {
        const core::memory::KernelHandle thread(started.hThread);
        process.reset(started.hProcess);
    } else {
        std::wcerr << L"HostProcess: " << programPath << L" did not start, error " << GetLastError() << std::endl;
        goneReported = true;
    }
}

void HostProcess::reportGone() {
    if (goneReported || !process) {
        return;
    }
    goneReported = true;
    DWORD code = 0;
    if (GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE) {
        std::wcerr << L"HostProcess: " << programPath << L" has ended with code " << code << std::endl;
    }
}

HostProcess::~HostProcess() {
    if (!process) {
        return;
    }
    goneReported = true;  // its end is what the exit command asks for
    command(exitCommand, exitWaitMs);
    if (WaitForSingleObject(process.get(), exitWaitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), exitWaitMs);
    }
}

std::string HostProcess::command(const std::string& line, unsigned long waitMs) {
    const std::string text = line + "\n";
    DWORD written = 0;
    if (!input || !WriteFile(input.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        reportGone();
        return "";
    }
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string answer = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!answer.empty() && answer.back() == '\r') {
                answer.pop_back();
            }
            return answer;
        }
        DWORD available = 0;
        if (!PeekNamedPipe(output.get(), nullptr, 0, nullptr, &available, nullptr)) {
            reportGone();
            return "";  // the program has closed its end: gone
        }
        if (available > 0) {
            char buffer[512];
            DWORD read = 0;
            if (!ReadFile(output.get(), buffer, available < sizeof buffer ? available : sizeof buffer, &read,
                          nullptr)) {
                return "";
            }
            pending.append(buffer, read);
            continue;
        }
        if (GetTickCount64() >= deadline) {
            return "";
        }
        // Paces the polling of the pipe, and ends it early when the program has ended.
        if (process && WaitForSingleObject(process.get(), 1) == WAIT_OBJECT_0 &&
            (!PeekNamedPipe(output.get(), nullptr, 0, nullptr, &available, nullptr) || available == 0)) {
            reportGone();
            return "";
        }
    }
}

void HostProcess::kill() {
    if (process) {
        TerminateProcess(process.get(), 9);
        WaitForSingleObject(process.get(), exitWaitMs);
        process.reset();
    }
}

std::string HostProcess::log() const {
    return readWholeFile(workingFolder + "\\Morva.log");
}

}  // namespace testsupport
