/*
 * trimCommandLine removes only leading and trailing spaces: a tab stays, and a line of spaces
 * becomes empty.
 */
#include <gtest/gtest.h>

#include "helpers/explorer64/RemoteProcessExplorer64Server.h"

TEST(Explorer64CommandLine, BlanksAroundTheNameAreRemoved) {
    EXPECT_EQ(trimCommandLine(L"  Morva64  "), L"Morva64");
    EXPECT_EQ(trimCommandLine(L"Morva64"), L"Morva64");
    EXPECT_EQ(trimCommandLine(L"   "), L"");
    EXPECT_EQ(trimCommandLine(L"\tMorva64"), L"\tMorva64");
}
