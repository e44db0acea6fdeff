#pragma once

#include <string>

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

}  // namespace testsupport
