#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// Process and module lookups shared by the helper and the main program's direct path.
namespace core::memory::ProcessLookup {

// Calls found with the id of each running process whose executable name equals name
// ignoring case, until found returns false. Nothing when the snapshot cannot be taken.
void forEachProcessNamed(const wchar_t* name, const std::function<bool(DWORD)>& found);

// The id of the first process whose executable name equals name ignoring case; 0 when none.
DWORD findProcessId(const wchar_t* name);

// The first module of the process (its executable): base and full path. False when the
// module snapshot cannot be taken or is empty.
bool findMainModule(DWORD processId, std::uint64_t& base, std::wstring& path);

// The base of the first module of the process whose name equals name exactly (case
// matters); 0 when there is none or the snapshot cannot be taken.
std::uint64_t findModuleBase(DWORD processId, const wchar_t* name);

// The file version of an executable from its version resource; false (and 0, 0) when it
// has none.
bool readFileVersion(const std::wstring& path, std::uint32_t& versionMS, std::uint32_t& versionLS);

}  // namespace core::memory::ProcessLookup
