#include "gui/main/CommandLine.h"

#include <algorithm>

bool hasCommandLineOption(const std::vector<std::wstring>& arguments, const std::wstring& option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

std::wstring getCommandLineOptionValue(const std::vector<std::wstring>& arguments, const std::wstring& option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end() || found + 1 == arguments.end()) {
        return std::wstring();
    }
    return *(found + 1);
}

CommandLineOptions parseCommandLineOptions(const std::vector<std::wstring>& arguments) {
    CommandLineOptions options;
    options.start = hasCommandLineOption(arguments, L"-start");
    options.virtualDevice = hasCommandLineOption(arguments, L"-virtualDevice");
    options.testAPI = hasCommandLineOption(arguments, L"-testAPI");
    options.sp = getCommandLineOptionValue(arguments, L"-sp");
    options.gp = getCommandLineOptionValue(arguments, L"-gp");
    return options;
}
