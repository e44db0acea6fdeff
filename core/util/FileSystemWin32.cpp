// The Windows side of the file helpers.
#include <shlobj.h>
#include <windows.h>

#include <cstdio>

#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"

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

void listFolder(std::vector<std::wstring>& folders, std::vector<std::wstring>& files, bool append,
                const std::wstring& folder) {
    if (!append) {
        folders.clear();
        files.clear();
    }
    if (folder == L"\\") {
        getLogicalDrives(folders);
        return;
    }
    std::wstring pattern = folder;
    if (pattern.empty() || pattern.back() != L'\\') {
        pattern += L'\\';
    }
    pattern += L'*';
    if (pattern.size() > MAX_PATH - 1) {
        return;
    }
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name(entry.cFileName);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != L".") {
                folders.push_back(name + L"\\");
            }
        } else {
            files.push_back(name);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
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

bool readFileContents(const std::wstring& path, std::string& contents) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return false;
    }
    contents.clear();
    char chunk[16384];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        contents.append(chunk, got);
    }
    const bool good = std::ferror(file) == 0;
    std::fclose(file);
    return good;
}

FileWriteResult replaceFileContents(const std::wstring& path, const std::string& contents) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return FileWriteResult::openFailed;
    }
    const std::wstring temporary = path + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (file == nullptr) {
        return FileWriteResult::openFailed;
    }
    bool good = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    good = std::fflush(file) == 0 && good;
    good = std::fclose(file) == 0 && good;
    good = good && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!good) {
        DeleteFileW(temporary.c_str());
        return FileWriteResult::writeFailed;
    }
    return FileWriteResult::ok;
}

}  // namespace core::util
