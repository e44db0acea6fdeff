#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The platform's file access, for the helpers of this folder. Paths are wide and in
// Windows form; on other systems '\' maps to '/' and the text to UTF-8.
namespace core::util {

// The path made absolute against the executable's folder when it is relative.
std::wstring makeAbsolutePath(const std::wstring& path);
// True when the path names an existing object that is not a folder.
bool isExistingFile(const std::wstring& path);
// Reads the whole file; false when it cannot be opened or read.
bool readFileContents(const std::wstring& path, std::string& contents);
enum class FileReadResult { ok, openFailed, readFailed };
// Reads the file, but never more than its first maxBytes bytes.
FileReadResult readFileContents(const std::wstring& path, std::string& contents, std::size_t maxBytes);

// Makes the folder, whose parent must exist; true when it is a folder afterwards.
bool makeFolder(const std::wstring& path);

enum class FileWriteResult { ok, openFailed, writeFailed };
// Writes the contents into a temporary file beside the path and then replaces the path
// with it, so that a failure leaves an existing file whole. A read-only file is not
// replaced.
FileWriteResult replaceFileContents(const std::wstring& path, const std::string& contents);

// Gives the file at path the letter case of newPath, a name that differs from it only in
// letter case, and returns the file's path with its name as the folder stores it in the
// end: newPath once the folder stores the new name. The file moves straight to the new
// name first, the normal way on Windows; only when the folder still stores the old name
// (wine takes that move for a move onto itself) does it go through a free name beside it,
// and back to its old name when the move from there fails. So the result is the old name,
// or whatever name the folder gave back, when the new one could not be given; the name
// aside when the file could not leave it; empty when there is no file.
std::wstring changeLetterCase(const std::wstring& path, const std::wstring& newPath);

// Platform primitives of the above.
namespace detail {
struct FolderEntry {
    std::wstring name;
    bool isFolder;
};
// The entries of the folder (given with its final '\'), "." and ".." included.
bool listFolderEntries(const std::wstring& folder, std::vector<FolderEntry>& entries);
FILE* openFile(const std::wstring& path, bool forWriting);
// True when the path is a folder or a read-only file.
bool isReadOnlyOrFolder(const std::wstring& path);
// Moves the file from over the file to, replacing it.
bool replaceFile(const std::wstring& from, const std::wstring& to);
// Moves the file from to the name to, which must be free.
bool moveFile(const std::wstring& from, const std::wstring& to);
// The name, in its letter case, that the folder stores for the entry that path names as
// the file system compares names; empty when there is none.
std::wstring storedName(const std::wstring& path);
// For tests: changeLetterCase makes its moves with move in place of moveFile, to act out
// what other file systems do; an empty move gives moveFile back.
void setLetterCaseMove(std::function<bool(const std::wstring& from, const std::wstring& to)> move);
void removeFile(const std::wstring& path);
// Makes the written data durable before the file is closed.
bool flushToDisk(FILE* file);
}  // namespace detail

}  // namespace core::util
