#pragma once

#include <string>

namespace testsupport {

// The folder of the running test executable, with a final '\'.
std::wstring executableFolder();

// Runs a program of the build's bin folder with the given command line in workingFolder,
// waits up to timeoutMs and returns its exit code (-1 when it could not start or timed out).
long runChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
              unsigned long timeoutMs = 60000);

}  // namespace testsupport
