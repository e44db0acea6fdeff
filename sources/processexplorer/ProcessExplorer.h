#pragma once

#include <cstdint>
#include <string>

#include "sources/processexplorer/ProcessInfo.h"

// Reading a game's process memory: directly for 32-bit (WOW64) games, through the 64-bit
// helper MorvaExplorer64 for 64-bit games. Single-threaded: the dispatcher thread connects,
// reads and disconnects; one source uses it at a time.
namespace Source::ProcessExplorer {

// Finds the process by executable name (any case) and opens it; info tells its version and
// the path taken.
bool ConnectProcess(const wchar_t* executableName, ProcessInfo& info);
bool ConnectProcess32(const wchar_t* executableName, ProcessInfo& info);
bool ConnectProcess64(const wchar_t* executableName, ProcessInfo& info);

// Copies size bytes found at the end of a chain of up to three pointers: the chain starts at
// the base of moduleName (empty or null: the main executable) plus offset0, and each pointer
// read is followed by the next offset.
bool ReadMultipleLevelMemory(void* buffer, int size, unsigned levels, const wchar_t* moduleName, std::int64_t offset0,
                             std::int64_t offset1, std::int64_t offset2, std::int64_t offset3);

// True when the target of the last successful connect, on either path, has ended since; false
// once it is released.
bool HasTargetExited();

// Releases the target; the helper, when one is used, keeps running for the next connect.
bool DisconnectProcess();

// The base of a module of the directly read target (case-sensitive name), 0 when none.
std::uint32_t GetModuleBaseAddress(const wchar_t* moduleName);

bool IsProcessRunning(const wchar_t* executableName);

// Ends the running helper that this program starts (the copy beside the executable; other
// programs of the same name are left alone): asked to quit, terminated when it does not end
// in time.
void KillMorvaExplorer64IfExists();

// Which path a connect takes. Automatic decides by the bitness of the system and of the
// target; the others are for tests, whose 64-bit build would always read directly.
enum class PathChoice { Automatic, Direct, Helper };
void setPathChoice(PathChoice choice);

// The helper program to start: "MorvaExplorer64.exe" in the folder of this program's
// executable unless a test has set another; an empty path restores that.
void setHelperExecutablePath(const std::wstring& path);
std::wstring getHelperExecutablePath();

}  // namespace Source::ProcessExplorer
