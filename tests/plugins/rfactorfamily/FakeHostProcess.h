#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hostabi {

// A fake host program and its plug-in, copied from the tests' folder into a
// folder of their own (the host's current directory, where the plug-in writes Morva.log)
// and driven line by line over pipes.
class FakeHostProcess {
public:
    FakeHostProcess(const std::string& folder, const std::vector<std::string>& files);
    ~FakeHostProcess();
    FakeHostProcess(const FakeHostProcess&) = delete;
    FakeHostProcess& operator=(const FakeHostProcess&) = delete;

    std::string command(const std::string& line);
    void kill();
    std::string log() const;

private:
    std::string folder;
    PROCESS_INFORMATION process{};
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};

}  // namespace hostabi
