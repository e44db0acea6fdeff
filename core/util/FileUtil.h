#pragma once

#include <string>
#include <vector>

// Path and file-name helpers. Paths are wide strings in Windows form, '\' separated.
// Nothing here throws for ordinary input; failures show as empty results.
namespace core::util {

// True when the path contains ":\" anywhere.
bool isAbsolutePath(const std::wstring& path);
// Joins in place: one trailing '\' of the folder is dropped, then a '\' is appended unless
// the folder still ends with one; an absolute path replaces the folder.
void appendPath(std::wstring& folder, const std::wstring& path);
// The text after the last '.', empty when there is none.
std::wstring getExtension(const std::wstring& path);
// The text before the last '.', the whole path when there is none.
std::wstring removeExtension(const std::wstring& path);
// True when the extension equals one entry exactly, or an entry is "*".
bool hasExtension(const std::vector<std::wstring>& extensions, const std::wstring& fileName);

// The executable's folder, ending with exactly one '\'.
std::wstring getExecutableFolder();
// The all-users documents folder followed by '\' (empty where there is none).
std::wstring getCommonDocumentsFolder();
// A:\, B:\ ... for every drive present, in letter order.
void getLogicalDrives(std::vector<std::wstring>& drives);
// Sub-folders (name and '\', ".." included, "." left out) and files of the folder, in the
// order the file system gives them; the folder "\" lists the drives.
void listFolder(std::vector<std::wstring>& folders, std::vector<std::wstring>& files, bool append,
                const std::wstring& folder);
// The files of the folder that have one of the extensions, and its sub-folders.
void listFilesWithExtensions(std::vector<std::wstring>& files, std::vector<std::wstring>& folders,
                             const std::vector<std::wstring>& extensions, const std::wstring& folder);

// 0 when the text may serve as a file name; else the code of the first forbidden
// character, 46 for a name of dots only, or a negative code (-1 empty or too long,
// -2 CLOCK$, -3 AUX, -4 CON, -5 NUL, -6 PRN, COMx 42 - x, LPTx 33 - x).
int checkFileName(const wchar_t* name);

// True when the two names or paths name one file as the file system sees them: on Windows
// letter case is ignored in every script, not only a to z.
bool sameFileName(const std::wstring& a, const std::wstring& b);

}  // namespace core::util
