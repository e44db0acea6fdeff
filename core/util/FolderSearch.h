#pragma once

#include <windows.h>

#include <string>

namespace core::util {

// The one owner of a search of a folder (FindFirstFileW): the entries whose names match the
// pattern, one at a time, each with the name as the folder stores it. Not copyable.
class FolderSearch {
public:
    explicit FolderSearch(const std::wstring& pattern);
    ~FolderSearch();
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    // False when nothing matched or the search has passed its last entry.
    bool found() const { return search != INVALID_HANDLE_VALUE; }
    // The current entry, while found().
    const WIN32_FIND_DATAW& entry() const { return current; }
    // Moves to the next entry; false (and found() false) when there is none.
    bool next();

private:
    HANDLE search;
    WIN32_FIND_DATAW current;
};

}  // namespace core::util
