#pragma once

#include <windows.h>

#include <string>

namespace listtest {

// A test folder's narrow (ASCII) path as a wide one.
inline std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

inline bool isFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace listtest
