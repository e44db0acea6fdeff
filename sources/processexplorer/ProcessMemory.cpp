#include "sources/processexplorer/ProcessMemory.h"

#include <string>

#include "core/memory/ProcessLookup.h"

namespace Source::ProcessMemory {

DWORD findProcessId(const wchar_t* executableName) {
    return core::memory::ProcessLookup::findProcessId(executableName);
}

bool findProcessMainModule(const wchar_t* executableName, DWORD& processId, std::uint32_t& mainModuleBase,
                           std::uint32_t& fileVersionMS, std::uint32_t& fileVersionLS) {
    mainModuleBase = 0;
    processId = findProcessId(executableName);
    if (processId == 0) {
        return false;
    }
    std::uint64_t base = 0;
    std::wstring path;
    if (!core::memory::ProcessLookup::findMainModule(processId, base, path) || base == 0) {
        return false;
    }
    mainModuleBase = static_cast<std::uint32_t>(base);
    core::memory::ProcessLookup::readFileVersion(path, fileVersionMS, fileVersionLS);
    return true;
}

std::uint32_t findModuleBase(DWORD processId, const wchar_t* moduleName) {
    return static_cast<std::uint32_t>(core::memory::ProcessLookup::findModuleBase(processId, moduleName));
}

core::memory::KernelHandle openForReading(DWORD processId) {
    return core::memory::KernelHandle(OpenProcess(PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId));
}

bool hasExited(HANDLE process) {
    return process != nullptr && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

std::uint32_t readPointerChain(HANDLE process, std::uint32_t start, unsigned levels, std::uint32_t o0, std::uint32_t o1,
                               std::uint32_t o2, std::uint32_t o3, std::uint32_t o4, std::uint32_t o5) {
    if (levels > maxChainLevels) {
        return 0;
    }
    const std::uint32_t offsets[maxChainLevels] = {o0, o1, o2, o3, o4, o5};
    std::uint32_t address = start;
    for (unsigned level = 0; level < levels; ++level) {
        std::uint32_t pointer = 0;
        if (!readBlock(process, address, &pointer, sizeof pointer) || pointer == 0) {
            return 0;
        }
        address = pointer + offsets[level];
    }
    return address;
}

bool readBlock(HANDLE process, std::uint32_t address, void* buffer, std::size_t size) {
    SIZE_T done = 0;
    return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)), buffer, size,
                             &done) &&
           done == size;
}

}  // namespace Source::ProcessMemory
