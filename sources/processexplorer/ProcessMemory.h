#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "core/memory/KernelHandle.h"

// Process lookup and pointer chains for the sources that read 32-bit games' memory directly,
// without the helper program. Addresses and pointers are 32-bit: the games are 32-bit.
namespace Source::ProcessMemory {

// The id of the first process whose executable name equals name ignoring case; 0 when none.
DWORD findProcessId(const wchar_t* executableName);

// The process, the base of its main module and the file version of its executable (both
// words 0 when it has none). False when the process or its main module is not found.
bool findProcessMainModule(const wchar_t* executableName, DWORD& processId, std::uint32_t& mainModuleBase,
                           std::uint32_t& fileVersionMS, std::uint32_t& fileVersionLS);

// The base of the process's first module named exactly moduleName (case matters); 0 when
// there is none.
std::uint32_t findModuleBase(DWORD processId, const wchar_t* moduleName);

// Opens the process for reading its memory and for telling when it has ended; none when it
// cannot be opened.
core::memory::KernelHandle openForReading(DWORD processId);

// True once the process has ended: then it is lost, however its memory reads fail. The
// handle needs SYNCHRONIZE access; a handle that cannot be waited on tells nothing (false).
bool hasExited(HANDLE process);

constexpr unsigned maxChainLevels = 6;

// Follows a chain of 4-byte pointers from start: for each level i, the pointer read at the
// address plus o_i is the next address. The final address, or 0 when a read fails, a
// pointer is 0, or levels is above maxChainLevels. With 0 levels, start itself.
std::uint32_t readPointerChain(HANDLE process, std::uint32_t start, unsigned levels, std::uint32_t o0 = 0,
                               std::uint32_t o1 = 0, std::uint32_t o2 = 0, std::uint32_t o3 = 0, std::uint32_t o4 = 0,
                               std::uint32_t o5 = 0);

// Copies size bytes at address; false unless all of them could be read.
bool readBlock(HANDLE process, std::uint32_t address, void* buffer, std::size_t size);

}  // namespace Source::ProcessMemory
