// The Windows side of the file helpers.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>

#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/FolderSearch.h"

namespace core::util {

std::wstring getExecutableFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return std::wstring();
    }
    std::wstring path(buffer, length);
    const auto separator = path.rfind(L'\\');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring getCommonDocumentsFolder() {
    wchar_t buffer[MAX_PATH];
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_COMMON_DOCUMENTS, FALSE)) {
        return std::wstring();
    }
    return std::wstring(buffer) + L"\\";
}

void getLogicalDrives(std::vector<std::wstring>& drives) {
    drives.clear();
    const DWORD mask = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (mask & (DWORD(1) << letter)) {
            drives.push_back(std::wstring(1, static_cast<wchar_t>(L'A' + letter)) + L":\\");
        }
    }
}

std::wstring makeAbsolutePath(const std::wstring& path) {
    if (isAbsolutePath(path)) {
        return path;
    }
    std::wstring absolute = getExecutableFolder();
    appendPath(absolute, path);
    return absolute;
}

bool isExistingFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool sameFileName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

namespace detail {

bool listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    FolderSearch search(folder + L"*");
    if (!search.found()) {
        return false;
    }
    do {
        const WIN32_FIND_DATAW& entry = search.entry();
        entries.push_back({entry.cFileName, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (search.next());
    return true;
}

std::wstring storedName(const std::wstring& path) {
    // Without a wildcard the search finds the one entry of that name, letter case aside.
    const FolderSearch search(path);
    return search.found() ? std::wstring(search.entry().cFileName) : std::wstring();
}

FILE* openFile(const std::wstring& path, bool forWriting) {
    return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
}

bool isReadOnlyOrFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace detail

bool makeFolder(const std::wstring& path) {
    CreateDirectoryW(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace detail {

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool moveFile(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void removeFile(const std::wstring& path) {
    DeleteFileW(path.c_str());
}

bool flushToDisk(FILE*) {
    return true;
}  // MOVEFILE_WRITE_THROUGH flushes

}  // namespace detail

}  // namespace core::util
