#include "core/util/FileSystem.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/util/FilePath.h"

namespace core::util {

bool readFileContents(const std::wstring& path, std::string& contents) {
    return readFileContents(path, contents, std::numeric_limits<std::size_t>::max()) == FileReadResult::ok;
}

FileReadResult readFileContents(const std::wstring& path, std::string& contents, std::size_t maxBytes) {
    FILE* file = detail::openFile(path, false);
    if (file == nullptr) {
        return FileReadResult::openFailed;
    }
    contents.clear();
    char chunk[16384];
    std::size_t got;
    while (contents.size() < maxBytes &&
           (got = std::fread(chunk, 1, std::min(sizeof(chunk), maxBytes - contents.size()), file)) > 0) {
        contents.append(chunk, got);
    }
    const bool good = std::ferror(file) == 0;
    std::fclose(file);
    return good ? FileReadResult::ok : FileReadResult::readFailed;
}

FileWriteResult replaceFileContents(const std::wstring& path, const std::string& contents) {
    if (detail::isReadOnlyOrFolder(path)) {
        return FileWriteResult::openFailed;
    }
    const std::wstring temporary = path + L".tmp";
    FILE* file = detail::openFile(temporary, true);
    if (file == nullptr) {
        return FileWriteResult::openFailed;
    }
    bool good = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    good = std::fflush(file) == 0 && good;
    good = detail::flushToDisk(file) && good;
    good = std::fclose(file) == 0 && good;
    good = good && detail::replaceFile(temporary, path);
    if (!good) {
        detail::removeFile(temporary);
        return FileWriteResult::writeFailed;
    }
    return FileWriteResult::ok;
}

namespace {

std::function<bool(const std::wstring&, const std::wstring&)> letterCaseMove;

bool moveForLetterCase(const std::wstring& from, const std::wstring& to) {
    return letterCaseMove ? letterCaseMove(from, to) : detail::moveFile(from, to);
}

std::wstring fileNameOf(const std::wstring& path) {
    return FilePath(path).getFileName();
}

// The path with its last name as the folder stores it; empty when there is no such entry.
std::wstring storedPath(const std::wstring& path) {
    const std::wstring name = detail::storedName(path);
    return name.empty() ? name : path.substr(0, path.size() - fileNameOf(path).size()) + name;
}

// "<newPath>.case", or "<newPath>.2.case" and on when that is taken (by a file left there
// when a change stopped half way, say).
std::wstring freeNameAside(const std::wstring& newPath) {
    std::wstring aside = newPath + L".case";
    for (int number = 2; !detail::storedName(aside).empty(); ++number) {
        aside = newPath + L"." + std::to_wstring(number) + L".case";
    }
    return aside;
}

}  // namespace

void detail::setLetterCaseMove(std::function<bool(const std::wstring&, const std::wstring&)> move) {
    letterCaseMove = std::move(move);
}

std::wstring changeLetterCase(const std::wstring& path, const std::wstring& newPath) {
    // Where the file is, as the file system compares names: a move that succeeded put it
    // under its target, one that failed left it where it was.
    std::wstring at = moveForLetterCase(path, newPath) ? newPath : path;
    if (detail::storedName(at) == fileNameOf(path)) {
        const std::wstring aside = freeNameAside(newPath);
        if (moveForLetterCase(at, aside)) {
            at = moveForLetterCase(aside, newPath) ? newPath : moveForLetterCase(aside, path) ? path : aside;
        }
    }
    return storedPath(at);
}

}  // namespace core::util
