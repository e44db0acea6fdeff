#include "core/util/FilePath.h"

#include <algorithm>

#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"

namespace core::util {

FilePath::FilePath(const wchar_t* text) : path(text != nullptr ? text : L"") {
    std::replace(path.begin(), path.end(), L'/', L'\\');
}

FilePath::FilePath(const std::wstring& text) : path(text) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
}

std::wstring FilePath::getExtension() const {
    return core::util::getExtension(path);
}

std::wstring FilePath::getFileName() const {
    const auto separator = path.rfind(L'\\');
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool FilePath::exists() {
    path = makeAbsolutePath(path);
    return isExistingFile(path);
}

}  // namespace core::util
