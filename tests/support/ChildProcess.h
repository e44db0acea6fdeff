#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The folder of the running test executable, with a final '\'.
std::wstring executableFolder();

// Runs the program at path (a full path) with the given command line in workingFolder (the
// caller's when empty), waits up to timeoutMs and returns its exit code (-1 when it could not
// start or timed out).
long runProgram(const std::wstring& path, const std::wstring& arguments, const std::wstring& workingFolder,
                unsigned long timeoutMs = 60000);

// runProgram for a program in the folder of the running test executable.
long runChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
              unsigned long timeoutMs = 60000);

// The ids of the running processes whose executable file is named name (in any case).
std::vector<unsigned long> processIdsNamed(const std::wstring& name);

// Ends the process with that id at once, as a crash would, and waits up to 5 s for its end;
// false when it could not be opened.
bool terminateProcessById(unsigned long id);

}  // namespace testsupport
