#pragma once

#include <string>
#include <vector>

#include "tests/support/HostProcess.h"

namespace testsupport {

// A fake host program and its plug-in, copied from the tests' folder into a folder of their
// own (the host's current directory, where the plug-in writes Morva.log) and driven line
// by line over pipes. files: the host program first, then what it loads.
class FakeHostProcess : public HostProcess {
public:
    FakeHostProcess(const std::string& folder, const std::vector<std::string>& files);

private:
    // Copies the files into folder; the host program's path there.
    static std::wstring install(const std::string& folder, const std::vector<std::string>& files);
};

}  // namespace testsupport
