#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// The test host program with the fake XPLM_64.dll and the plug-in, copied together into a
// folder of their own (the "X-Plane folder": the plug-in reads its configuration below it
// and writes Morva.log into it) and driven line by line over pipes.
class XPlaneHostProcess {
public:
    explicit XPlaneHostProcess(const std::string& folder);
    ~XPlaneHostProcess();
    XPlaneHostProcess(const XPlaneHostProcess&) = delete;
    XPlaneHostProcess& operator=(const XPlaneHostProcess&) = delete;

    // Sends one command and returns the answer line ("" when the host has gone).
    std::string command(const std::string& line);
    // Ends the host at once, as a crash would.
    void kill();
    // The plug-in's log in the host's folder.
    std::string log() const;

private:
    std::string folder;
    PROCESS_INFORMATION process{};
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};

}  // namespace testsupport
