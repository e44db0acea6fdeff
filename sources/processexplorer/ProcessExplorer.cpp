#include "sources/processexplorer/ProcessExplorer.h"

#include <windows.h>

#include <cwchar>
#include <map>
#include <string>

#include "core/log/Log.h"
#include "core/memory/KernelHandle.h"
#include "core/memory/ProcessLookup.h"
#include "sources/processexplorer/HelperProcess.h"
#include "sources/processexplorer/ProcessMemory.h"
#include "sources/processexplorer/RemoteProcessExplorer64Client.h"

namespace Source::ProcessExplorer {

namespace {

using core::memory::KernelHandle;

bool is32BitSystem = false;
bool is32BitSystemKnown = false;
bool directMode = false;
DWORD processId = 0;
KernelHandle processHandle;
// The target of the last successful connect on either path, held to tell when it has ended:
// the helper's replies cannot tell an ended game from unreadable memory.
KernelHandle targetWatch;
std::uint32_t mainModuleBase = 0;
std::map<std::wstring, std::uint32_t> moduleBases;
PathChoice pathChoice = PathChoice::Automatic;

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

// MorvaExplorer64 beside this program, started with the channel's base name.
HelperProcess& explorerProcess() {
    static const HelperProcess::Texts texts{"Source::ProcessExplorer::ConnectProcess64",
                                            "impossible to start MorvaExplorer64 ",
                                            "Source::ProcessExplorer::KillMorvaExplorer64IfExists",
                                            "Error opening MorvaExpplorer64 process", "MorvaExplorer64 did not end"};
    static HelperProcess process(L"MorvaExplorer64.exe", RemoteProcessExplorer64Client::channelBase, texts);
    return process;
}

}  // namespace

void setPathChoice(PathChoice choice) {
    pathChoice = choice;
}

void setHelperExecutablePath(const std::wstring& path) {
    explorerProcess().setExecutablePath(path);
}

std::wstring getHelperExecutablePath() {
    return explorerProcess().executablePath();
}

bool ConnectProcess(const wchar_t* executableName, ProcessInfo& info) {
    if (!is32BitSystemKnown) {
        const IsWow64ProcessFunction isWow64Process = findIsWow64Process();
        BOOL wow64 = FALSE;
        is32BitSystem = isWow64Process == nullptr || !isWow64Process(GetCurrentProcess(), &wow64) || !wow64;
        is32BitSystemKnown = true;
    }
    moduleBases.clear();
    info.otherHelpers.clear();
    // The previous direct target is released whichever path the new one takes.
    closeDirectTarget();
    targetWatch.reset();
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
    info.is64 = !directMode;
    const bool connected = directMode ? ConnectProcess32(executableName, info) : ConnectProcess64(executableName, info);
    if (connected) {
        targetWatch.reset(OpenProcess(SYNCHRONIZE, FALSE, id));
    }
    return connected;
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
        if (!explorerProcess().start()) {
            info.otherHelpers = explorerProcess().otherCopies();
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

bool HasTargetExited() {
    return ProcessMemory::hasExited(targetWatch.get());
}

bool DisconnectProcess() {
    targetWatch.reset();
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
    explorerProcess().endRunning();
}

}  // namespace Source::ProcessExplorer
