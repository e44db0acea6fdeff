#pragma once

#include <string>
#include <vector>

// The options of the program's command line. An option counts only when one element equals
// it exactly, wherever it stands; every other element is ignored.
struct CommandLineOptions {
    bool start = false;          // "-start": press Start once the main dialog is set up
    bool virtualDevice = false;  // "-virtualDevice": every run uses a virtual seat
    bool testAPI = false;        // "-testAPI": accepted, no effect
    std::wstring sp;             // value of "-sp": accepted, no effect
    std::wstring gp;             // value of "-gp": accepted, no effect
};

// True when one element equals option exactly (letter case counting).
bool hasCommandLineOption(const std::vector<std::wstring>& arguments, const std::wstring& option);

// The element that follows the first element equal to option; empty when the option is
// missing or is the last element.
std::wstring getCommandLineOptionValue(const std::vector<std::wstring>& arguments, const std::wstring& option);

CommandLineOptions parseCommandLineOptions(const std::vector<std::wstring>& arguments);
