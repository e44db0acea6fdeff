#include "core/util/FolderSearch.h"

namespace core::util {

FolderSearch::FolderSearch(const std::wstring& pattern) : search(FindFirstFileW(pattern.c_str(), &current)) {}

FolderSearch::~FolderSearch() {
    if (found()) {
        FindClose(search);
    }
}

bool FolderSearch::next() {
    if (found() && !FindNextFileW(search, &current)) {
        FindClose(search);
        search = INVALID_HANDLE_VALUE;
    }
    return found();
}

}  // namespace core::util
