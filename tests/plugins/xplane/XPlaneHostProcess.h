#pragma once

#include <string>

#include "tests/support/HostProcess.h"

namespace testsupport {

// The test host program with the fake XPLM_64.dll and the plug-in, copied together into a
// folder of their own (the "X-Plane folder": the plug-in reads its configuration below it
// and writes Morva.log into it) and driven line by line over pipes.
class XPlaneHostProcess : public HostProcess {
public:
    explicit XPlaneHostProcess(const std::string& folder);

private:
    // Copies the three files into folder; the host program's path there.
    static std::wstring install(const std::string& folder);
};

}  // namespace testsupport
