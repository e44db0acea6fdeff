#pragma once

#include <string>

// The platform's file access, for the helpers of this folder. Paths are wide and in
// Windows form; on other systems '\' maps to '/' and the text to UTF-8.
namespace core::util {

// The path made absolute against the executable's folder when it is relative.
std::wstring makeAbsolutePath(const std::wstring& path);
// True when the path names an existing object that is not a folder.
bool isExistingFile(const std::wstring& path);
// Reads the whole file; false when it cannot be opened or read.
bool readFileContents(const std::wstring& path, std::string& contents);

enum class FileWriteResult { ok, openFailed, writeFailed };
// Writes the contents into a temporary file beside the path and then replaces the path
// with it, so that a failure leaves an existing file whole. A read-only file is not
// replaced.
FileWriteResult replaceFileContents(const std::wstring& path, const std::string& contents);

}  // namespace core::util
