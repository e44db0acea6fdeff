#include "core/util/FileSystem.h"

#include <algorithm>
#include <limits>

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

bool changeLetterCase(const std::wstring& path, const std::wstring& newPath) {
    const std::wstring aside = newPath + L".case";
    if (!detail::moveFile(path, aside)) {
        return false;
    }
    if (detail::moveFile(aside, newPath)) {
        return true;
    }
    detail::moveFile(aside, path);
    return false;
}

}  // namespace core::util
