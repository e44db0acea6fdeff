#include "gui/main/KeyboardShortcut.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardShortcut, OnlyCtrlAltF9KeyDown) {
    EXPECT_TRUE(GUI::isStartStopShortcut(0, 0x100, 0x78, true, true));
    EXPECT_FALSE(GUI::isStartStopShortcut(0, 0x101, 0x78, true, true));  // key up
    EXPECT_FALSE(GUI::isStartStopShortcut(0, 0x104, 0x78, true, true));  // WM_SYSKEYDOWN
    EXPECT_FALSE(GUI::isStartStopShortcut(0, 0x100, 0x77, true, true));  // F8
    EXPECT_FALSE(GUI::isStartStopShortcut(0, 0x100, 0x78, false, true));
    EXPECT_FALSE(GUI::isStartStopShortcut(0, 0x100, 0x78, true, false));
    EXPECT_FALSE(GUI::isStartStopShortcut(3, 0x100, 0x78, true, true));  // not HC_ACTION
}

}  // namespace
