#pragma once

#include <windows.h>

#include <functional>
#include <sstream>
#include <string>

namespace testsupport {

// What the fake hosts share: loading the plug-in beside the program and the command loop.
// Commands come one per line on standard input; each gets one line on standard output.
class HostProgram {
public:
    using Handler = std::function<void(const std::string& command, std::istringstream& words, std::ostream& reply)>;

    // Loads library (a plain ASCII file name) from the program's own folder; false, with a
    // reply line, when it fails.
    bool load(const std::string& library);
    // The address of an export, or null.
    void* entry(const char* name) const;
    // Runs commands until "quit" or the end of input; the handler answers all others.
    int run(const Handler& handler);
    // The performance counter, for replies that bracket a call in time.
    static long long now();

private:
    HMODULE module = nullptr;
};

}  // namespace testsupport
