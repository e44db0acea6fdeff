#include "gui/main/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::wstring> arguments;
    bool start;
    bool virtualDevice;
    std::wstring sp;
};

TEST(CommandLine, OptionsAreWholeCaseSensitiveElementsAnywhere) {
    const Case cases[] = {
        {{}, false, false, L""},
        {{L"-start"}, true, false, L""},
        {{L"-Start"}, false, false, L""},
        {{L"/start"}, false, false, L""},
        {{L"--start"}, false, false, L""},
        {{L"-start-virtualDevice"}, false, false, L""},
        {{L"x", L"-virtualDevice", L"y", L"-start"}, true, true, L""},
        {{L"-sp", L"-start"}, true, false, L"-start"},
        {{L"-sp", L"Race", L"-gp", L"G"}, false, false, L"Race"},
        {{L"-start", L"-sp"}, true, false, L""},
        {{L"-virtualdevice"}, false, false, L""},
    };
    for (const Case& c : cases) {
        const CommandLineOptions options = parseCommandLineOptions(c.arguments);
        std::wstring joined;
        for (const auto& a : c.arguments)
            joined += a + L" ";
        SCOPED_TRACE(std::string(joined.begin(), joined.end()));
        EXPECT_EQ(c.start, options.start);
        EXPECT_EQ(c.virtualDevice, options.virtualDevice);
        EXPECT_EQ(c.sp, options.sp);
    }
}

TEST(CommandLine, OptionValueFollowsTheFirstMatch) {
    const std::vector<std::wstring> arguments = {L"-gp", L"A", L"-gp", L"B", L"-testAPI"};
    EXPECT_EQ(L"A", getCommandLineOptionValue(arguments, L"-gp"));
    EXPECT_EQ(L"", getCommandLineOptionValue(arguments, L"-testAPI"));
    EXPECT_EQ(L"", getCommandLineOptionValue(arguments, L"-sp"));
    EXPECT_TRUE(parseCommandLineOptions(arguments).testAPI);
    EXPECT_EQ(L"A", parseCommandLineOptions(arguments).gp);
}

}  // namespace
