#include "tests/plugins/rfactorfamily/FakeHostProcess.h"

#include <filesystem>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace hostabi {

FakeHostProcess::FakeHostProcess(const std::string& folder, const std::vector<std::string>& files) : folder(folder) {
    const std::filesystem::path bin(testsupport::executableFolder());
    for (const std::string& name : files) {
        std::filesystem::copy_file(bin / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr, childOutput = nullptr;
    CreatePipe(&childInput, &input, &inherit, 0);
    CreatePipe(&output, &childOutput, &inherit, 0);
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = childOutput;
    const std::wstring wideFolder = std::filesystem::path(folder).wstring();
    std::wstring commandLine = L"\"" + wideFolder + L"\\" + std::filesystem::path(files.front()).wstring() + L"\"";
    CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, wideFolder.c_str(), &startup,
                   &process);
    CloseHandle(childInput);
    CloseHandle(childOutput);
}

FakeHostProcess::~FakeHostProcess() {
    if (process.hProcess != nullptr) {
        command("quit");
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(input);
    CloseHandle(output);
}

std::string FakeHostProcess::command(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    if (!WriteFile(input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return "";
    }
    std::string answer;
    char c = 0;
    DWORD read = 0;
    while (ReadFile(output, &c, 1, &read, nullptr) && read == 1) {
        if (c == '\n') {
            break;
        }
        if (c != '\r') {
            answer += c;
        }
    }
    return answer;
}

void FakeHostProcess::kill() {
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = PROCESS_INFORMATION{};
}

std::string FakeHostProcess::log() const {
    return testsupport::readWholeFile(folder + "\\Morva.log");
}

}  // namespace hostabi
