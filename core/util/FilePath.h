#pragma once

#include <string>

namespace core::util {

// A path in Windows form: every '/' of the text becomes '\'.
class FilePath {
public:
    FilePath(const wchar_t* path);
    FilePath(const std::wstring& path);

    std::wstring toWString() const { return path; }
    // The text after the last '.', empty when there is none.
    std::wstring getExtension() const;
    // The text after the last '\', the whole path when there is none.
    std::wstring getFileName() const;
    // Makes a relative path absolute against the executable's folder (in place), then
    // tells whether it names an existing object that is not a folder.
    bool exists();

private:
    std::wstring path;
};

}  // namespace core::util
