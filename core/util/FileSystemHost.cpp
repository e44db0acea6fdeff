// The file helpers on systems other than Windows, where the portable code is tested:
// paths keep their Windows form inside the program and map '\' to '/' and the text to
// UTF-8 here. A path that begins with '\' is rooted. There are no drives and no
// all-users documents folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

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
    std::wstring base = folder;
    if (base.empty() || base.back() != L'\\') {
        base += L'\\';
    }
    if (base.size() + 1 > 259) {
        return;
    }
    DIR* directory = opendir(nativePath(base).c_str());
    if (directory == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        struct stat status;
        const bool isFolder =
            stat(nativePath(base + programPath(name)).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (isFolder) {
            if (name != ".") {
                folders.push_back(utf8ToWString(name) + L"\\");
            }
        } else {
            files.push_back(utf8ToWString(name));
        }
    }
    closedir(directory);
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

bool readFileContents(const std::wstring& path, std::string& contents) {
    FILE* file = std::fopen(nativePath(path).c_str(), "rb");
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
    const std::string target = nativePath(path);
    struct stat status;
    // A file without write permission counts as read-only, as on Windows, also for root.
    if (stat(target.c_str(), &status) == 0 &&
        (S_ISDIR(status.st_mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        return FileWriteResult::openFailed;
    }
    const std::string temporary = target + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return FileWriteResult::openFailed;
    }
    bool good = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    good = std::fflush(file) == 0 && good;
    good = fsync(fileno(file)) == 0 && good;
    good = std::fclose(file) == 0 && good;
    good = good && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!good) {
        std::remove(temporary.c_str());
        return FileWriteResult::writeFailed;
    }
    return FileWriteResult::ok;
}

}  // namespace core::util
