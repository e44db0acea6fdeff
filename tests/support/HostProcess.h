#pragma once

#include <string>

#include "core/memory/KernelHandle.h"

namespace testsupport {

// A program started in a folder of its own with its standard input and output on pipes,
// driven line by line: a fake simulator host with its plug-in, or a fake game. Every wait
// is bounded, so a hung or crashed program fails the test instead of stopping it.
class HostProcess {
public:
    static constexpr unsigned long answerWaitMs = 30000;
    static constexpr unsigned long exitWaitMs = 10000;

    // Starts program (a full path) with arguments in folder. exitCommand is sent when the
    // object dies; a program still running exitWaitMs later is terminated.
    HostProcess(const std::wstring& program, const std::wstring& arguments, const std::string& folder,
                std::string exitCommand);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return static_cast<bool>(process); }
    // Sends one command and returns the answer line without its line end; "" when the
    // program has gone or gave no whole line within waitMs.
    std::string command(const std::string& line, unsigned long waitMs = answerWaitMs);
    // Ends the program at once, as a crash would.
    void kill();
    // The Morva.log in the program's folder, "" when there is none.
    std::string log() const;
    const std::string& folder() const { return workingFolder; }

private:
    // Says on the test's error output, once, why commands get no answer: a program that
    // did not start or has ended (a failed start happens on a loaded machine).
    void reportGone();

    std::wstring programPath;
    std::string workingFolder;
    std::string exitCommand;
    core::memory::KernelHandle process;
    core::memory::KernelHandle input;
    core::memory::KernelHandle output;
    std::string pending;
    bool goneReported = false;
};

}  // namespace testsupport
