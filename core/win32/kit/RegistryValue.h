#pragma once

#include <windows.h>

namespace Win32xx {

// A REG_DWORD of exactly 4 bytes; a missing value, another type or size: false, and value
// stays as it was.
bool ReadRegistryDword(HKEY key, const wchar_t* name, DWORD& value);
bool WriteRegistryDword(HKEY key, const wchar_t* name, DWORD value);

}  // namespace Win32xx
