// The file helpers on systems other than Windows, where the portable code is tested:
// paths keep their Windows form inside the program and map '\' to '/' and the text to
// UTF-8 here. A path that begins with '\' is rooted. There are no drives and no
// all-users documents folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"

namespace core::util {

namespace {

std::string nativePath(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return wstringToUTF8(path);
}

std::wstring programPath(const std::string& native) {
    std::wstring path = utf8ToWString(native);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}  // namespace

std::wstring getExecutableFolder() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(buffer)) {
        return std::wstring();
    }
    const std::wstring path = programPath(std::string(buffer, static_cast<std::size_t>(length)));
    const auto separator = path.rfind(L'\\');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

std::wstring getCommonDocumentsFolder() {
    return std::wstring();
}

void getLogicalDrives(std::vector<std::wstring>& drives) {
    drives.clear();
}

std::wstring makeAbsolutePath(const std::wstring& path) {
    if (isAbsolutePath(path) || (!path.empty() && path[0] == L'\\')) {
        return path;
    }
    std::wstring absolute = getExecutableFolder();
    appendPath(absolute, path);
    return absolute;
}

bool isExistingFile(const std::wstring& path) {
    struct stat status;
    return stat(nativePath(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// The file systems here tell letter case apart.
bool sameFileName(const std::wstring& a, const std::wstring& b) {
    return a == b;
}

namespace detail {

bool listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries) {
    DIR* directory = opendir(nativePath(folder).c_str());
    if (directory == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::wstring name = utf8ToWString(entry->d_name);
        struct stat status;
        entries.push_back({name, stat(nativePath(folder + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode)});
    }
    closedir(directory);
    return true;
}

std::wstring storedName(const std::wstring& path) {
    const std::wstring name = FilePath(path).getFileName();
    std::vector<FolderEntry> entries;
    listFolderEntries(path.substr(0, path.size() - name.size()), entries);
    for (const FolderEntry& entry : entries) {
        if (sameFileName(entry.name, name)) {
            return entry.name;
        }
    }
    return std::wstring();
}

FILE* openFile(const std::wstring& path, bool forWriting) {
    return std::fopen(nativePath(path).c_str(), forWriting ? "wb" : "rb");
}

bool isReadOnlyOrFolder(const std::wstring& path) {
    struct stat status;
    // A file without write permission counts as read-only, as on Windows, also for root.
    return stat(nativePath(path).c_str(), &status) == 0 &&
           (S_ISDIR(status.st_mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0);
}

}  // namespace detail

bool makeFolder(const std::wstring& path) {
    const std::string native = nativePath(path);
    mkdir(native.c_str(), 0777);
    struct stat status;
    return stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

namespace detail {

bool replaceFile(const std::wstring& from, const std::wstring& to) {
    return std::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

bool moveFile(const std::wstring& from, const std::wstring& to) {
    return renameat2(AT_FDCWD, nativePath(from).c_str(), AT_FDCWD, nativePath(to).c_str(), RENAME_NOREPLACE) == 0;
}

void removeFile(const std::wstring& path) {
    std::remove(nativePath(path).c_str());
}

bool flushToDisk(FILE* file) {
    return fsync(fileno(file)) == 0;
}

}  // namespace detail

}  // namespace core::util
