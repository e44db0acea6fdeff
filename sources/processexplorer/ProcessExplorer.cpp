#include "sources/processexplorer/ProcessExplorer.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "core/memory/KernelHandle.h"
#include "core/memory/ProcessLookup.h"
#include "sources/processexplorer/RemoteProcessExplorer64Client.h"

namespace Source::ProcessExplorer {

namespace {

using core::memory::KernelHandle;

constexpr const wchar_t* helperFileName = L"MorvaExplorer64.exe";
// How long a started helper must stay alive before the channel is opened.
constexpr DWORD helperStartMs = 3000;
// How long a helper gets to end after WM_QUIT, and again after it is terminated.
constexpr DWORD helperEndMs = 5000;

bool is32BitSystem = false;
bool is32BitSystemKnown = false;
bool directMode = false;
DWORD processId = 0;
KernelHandle processHandle;
std::uint32_t mainModuleBase = 0;
std::map<std::wstring, std::uint32_t> moduleBases;
PathChoice pathChoice = PathChoice::Automatic;
std::wstring helperPathOverride;

using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);

IsWow64ProcessFunction findIsWow64Process() {
    return reinterpret_cast<IsWow64ProcessFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process")));
}

void closeDirectTarget() {
    processHandle.reset();
    mainModuleBase = 0;
}

std::uint32_t low32(std::int64_t value) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

bool readAt(std::uint32_t address, void* target, SIZE_T size) {
    SIZE_T done = 0;
    return ReadProcessMemory(processHandle.get(), reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                             target, size, &done) == TRUE;
}

std::wstring normalisedPath(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
}

std::wstring imagePathOf(HANDLE process) {
    wchar_t path[MAX_PATH * 2];
    DWORD length = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) {
        return std::wstring();
    }
    return normalisedPath(std::wstring(path, length));
}

// The ids of the running processes with the helper's file name whose executable is the
// helper this program starts.
std::vector<DWORD> findOurHelpers() {
    std::vector<DWORD> found;
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return found;
    }
    const std::wstring ours = normalisedPath(getHelperExecutablePath());
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (_wcsicmp(entry.szExeFile, helperFileName) != 0) {
            continue;
        }
        const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (process && _wcsicmp(imagePathOf(process.get()).c_str(), ours.c_str()) == 0) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

// Posts WM_QUIT to every thread of the process; true when one of them took it.
bool postQuit(DWORD id) {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) {
        return false;
    }
    bool posted = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID == id && PostThreadMessageW(entry.th32ThreadID, WM_QUIT, 0, 0)) {
            posted = true;
        }
    }
    return posted;
}

void endHelper(DWORD id) {
    static const char* const location = "Source::ProcessExplorer::KillMorvaExplorer64IfExists";
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    const bool running = process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
    const bool asked = running && postQuit(id);
    if (asked && WaitForSingleObject(process.get(), helperEndMs) == WAIT_OBJECT_0) {
        return;
    }
    // Already ended, not reachable by message, or deaf to it.
    const KernelHandle terminable(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
    if (!terminable) {
        MORVA_LOG_WARNING(location, "Error opening MorvaExpplorer64 process");
        return;
    }
    TerminateProcess(terminable.get(), 0);
    if (WaitForSingleObject(terminable.get(), helperEndMs) != WAIT_OBJECT_0) {
        MORVA_LOG_WARNING(location, "MorvaExplorer64 did not end");
    }
}

}  // namespace

void setPathChoice(PathChoice choice) {
    pathChoice = choice;
}

void setHelperExecutablePath(const std::wstring& path) {
    helperPathOverride = path;
}

std::wstring getHelperExecutablePath() {
    if (!helperPathOverride.empty()) {
        return helperPathOverride;
    }
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    std::wstring folder(path.data(), length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + helperFileName;
}

bool ConnectProcess(const wchar_t* executableName, ProcessInfo& info) {
    if (!is32BitSystemKnown) {
        const IsWow64ProcessFunction isWow64Process = findIsWow64Process();
        BOOL wow64 = FALSE;
        is32BitSystem = isWow64Process == nullptr || !isWow64Process(GetCurrentProcess(), &wow64) || !wow64;
        is32BitSystemKnown = true;
    }
    moduleBases.clear();
    // The previous direct target is released whichever path the new one takes.
    closeDirectTarget();
    const DWORD id = core::memory::ProcessLookup::findProcessId(executableName);
    if (id == 0) {
        return false;
    }
    if (pathChoice != PathChoice::Automatic) {
        directMode = pathChoice == PathChoice::Direct;
    } else if (is32BitSystem) {
        directMode = true;
    } else {
        const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, id));
        if (!process) {
            return false;
        }
        const IsWow64ProcessFunction isWow64Process = findIsWow64Process();
        BOOL wow64 = FALSE;
        directMode = isWow64Process != nullptr && isWow64Process(process.get(), &wow64) && wow64;
    }
    if (directMode) {
        info.is64 = false;
        return ConnectProcess32(executableName, info);
    }
    info.is64 = true;
    return ConnectProcess64(executableName, info);
}

bool ConnectProcess32(const wchar_t* executableName, ProcessInfo& info) {
    processId = core::memory::ProcessLookup::findProcessId(executableName);
    if (processId == 0) {
        return false;
    }
    closeDirectTarget();
    processHandle.reset(OpenProcess(PROCESS_VM_READ, FALSE, processId));
    if (!processHandle) {
        MORVA_LOG_WARNING("Source::ProcessExplorer::ConnectProcess32", "Error opening process");
        DisconnectProcess();
        return false;
    }
    std::uint64_t base = 0;
    std::wstring path;
    core::memory::ProcessLookup::findMainModule(processId, base, path);
    mainModuleBase = static_cast<std::uint32_t>(base);
    if (mainModuleBase == 0) {
        return false;
    }
    core::memory::ProcessLookup::readFileVersion(path, info.fileVersionMS, info.fileVersionLS);
    return true;
}

bool ConnectProcess64(const wchar_t* executableName, ProcessInfo& info) {
    static const char* const location = "Source::ProcessExplorer::ConnectProcess64";
    RemoteProcessExplorer64Client& client = remoteProcessExplorer64Client;
    if (!client.isOpen()) {
        KillMorvaExplorer64IfExists();
        client.close();
        // Started by its full path, never looked up in the current folder.
        const std::wstring application = getHelperExecutablePath();
        std::wstring commandLine = L"\"" + application + L"\" " + RemoteProcessExplorer64Client::channelBase;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                            nullptr, nullptr, &startup, &started)) {
            MORVA_LOG_WARNING(location, "impossible to start MorvaExplorer64 " << GetLastError());
            return false;
        }
        const KernelHandle startedThread(started.hThread);
        const KernelHandle startedProcess(started.hProcess);
        const DWORD waited = WaitForSingleObject(startedProcess.get(), helperStartMs);
        const DWORD error = GetLastError();
        if (waited != WAIT_TIMEOUT) {
            MORVA_LOG_WARNING(location, "impossible to start MorvaExplorer64 " << error);
            return false;
        }
        if (!client.open()) {
            MORVA_LOG_WARNING(location, "impossible to connect to MorvaExplorer64");
            return false;
        }
    }
    const RemoteProcessExplorer64Client::ConnectResult result = client.connectProcess(executableName, info);
    if (!result.exchanged) {
        client.close();
        return false;
    }
    return result.found;
}

bool ReadMultipleLevelMemory(void* buffer, int size, unsigned levels, const wchar_t* moduleName, std::int64_t offset0,
                             std::int64_t offset1, std::int64_t offset2, std::int64_t offset3) {
    const bool namedModule = moduleName != nullptr && moduleName[0] != L'\0';
    if (directMode) {
        if (!processHandle || size < 0) {
            return false;
        }
        const std::uint32_t base = namedModule ? GetModuleBaseAddress(moduleName) : mainModuleBase;
        if (base == 0) {
            return false;
        }
        const std::int64_t next[3] = {offset1, offset2, offset3};
        std::uint32_t address = base + low32(offset0);
        for (unsigned level = 0; level < levels; ++level) {
            std::uint32_t pointer = 0;
            if (!readAt(address, &pointer, sizeof pointer) || pointer == 0) {
                return false;
            }
            address = pointer + (level < 3 ? low32(next[level]) : 0u);
        }
        return readAt(address, buffer, static_cast<SIZE_T>(size));
    }
    RemoteProcessExplorer64Client& client = remoteProcessExplorer64Client;
    if (!client.isConnected()) {
        return false;
    }
    const RemoteProcessExplorer64Client::ReadResult result = client.readMultipleLevelMemory(
        buffer, size, levels, namedModule ? moduleName : L"", offset0, offset1, offset2, offset3);
    if (!result.exchanged) {
        client.close();
        return false;
    }
    return result.ok;
}

bool DisconnectProcess() {
    if (directMode) {
        const bool closed = processHandle && processHandle.reset();
        mainModuleBase = 0;
        return closed;
    }
    const bool done = remoteProcessExplorer64Client.disconnectProcess();
    if (!done) {
        remoteProcessExplorer64Client.close();
    }
    return done;
}

std::uint32_t GetModuleBaseAddress(const wchar_t* moduleName) {
    if (!processHandle || moduleName == nullptr) {
        return 0;
    }
    const auto cached = moduleBases.find(moduleName);
    if (cached != moduleBases.end()) {
        return cached->second;
    }
    const auto base = static_cast<std::uint32_t>(core::memory::ProcessLookup::findModuleBase(processId, moduleName));
    if (base != 0) {
        moduleBases[moduleName] = base;
    }
    return base;
}

bool IsProcessRunning(const wchar_t* executableName) {
    return core::memory::ProcessLookup::findProcessId(executableName) != 0;
}

void KillMorvaExplorer64IfExists() {
    for (DWORD id : findOurHelpers()) {
        endHelper(id);
    }
}

}  // namespace Source::ProcessExplorer
