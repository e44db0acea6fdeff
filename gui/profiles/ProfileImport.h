#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace GUI {

// The paths of an open-file dialog's multi-selection buffer: one path when nothing follows
// the first text, else a folder followed by names, up to an empty text.
std::vector<std::wstring> splitOpenFileResult(const wchar_t* buffer, size_t length);

// Copies the chosen profile files into the user folders (".mpr" to the seat folder, ".spr"
// to the source folder, by extension in any letter case), asking before replacing a file.
// Message boxes are owned by owner. Returns how many files were copied.
int importProfileFiles(HWND owner, const std::vector<std::wstring>& paths, const std::wstring& userSourceFolder,
                       const std::wstring& userMorvaFolder);

// The import command: the open-file dialog, the copies, and "Profile(s) successfully
// imported" when at least one file was copied. Returns the number copied; the caller then
// reads the source profiles again.
int importProfiles(HWND owner);

}  // namespace GUI
