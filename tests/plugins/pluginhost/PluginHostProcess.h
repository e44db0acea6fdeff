#pragma once

#include <string>

#include "tests/support/HostProcess.h"

namespace testsupport {

// A fake simulator host and the plug-in it loads, copied from the tests' folder together
// into a folder of their own (the host's current folder, where the plug-in writes its
// Morva.log) and driven line by line over pipes.
class PluginHostProcess : public HostProcess {
public:
    // host and plugin: file names in the tests' folder.
    PluginHostProcess(const std::string& folder, const std::string& host, const std::string& plugin);

private:
    // Copies both files into folder; the host program's path there.
    static std::wstring install(const std::string& folder, const std::string& host, const std::string& plugin);
};

}  // namespace testsupport
