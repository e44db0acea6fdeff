#include "gui/main/FrameGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameGeometry, SizeFollowsTheDpi) {
    struct Case {
        int dpi;
        int width;
        int height;
    };
    for (const Case c :
         {Case{96, 820, 560}, Case{120, 1025, 700}, Case{144, 1230, 840}, Case{72, 615, 420}, Case{97, 828, 565}}) {
        const GUI::FrameSize size = GUI::computeFrameSize(c.dpi, c.dpi);
        EXPECT_EQ(c.width, size.width) << c.dpi;
        EXPECT_EQ(c.height, size.height) << c.dpi;
    }
    const GUI::FrameSize mixed = GUI::computeFrameSize(120, 96);
    EXPECT_EQ(1025, mixed.width);
    EXPECT_EQ(560, mixed.height);
}

TEST(FrameGeometry, StoredPositionIsClampedToTheVirtualScreen) {
    // One 1280-pixel screen at 0, and two screens spanning -1920 to 1280.
    EXPECT_EQ(100, GUI::clampFramePosition(100, 0, 1280, 820));
    EXPECT_EQ(460, GUI::clampFramePosition(5000, 0, 1280, 820));
    EXPECT_EQ(0, GUI::clampFramePosition(-50, 0, 1280, 820));
    EXPECT_EQ(0, GUI::clampFramePosition(-1000, -1920, 3200, 820));
    EXPECT_EQ(0, GUI::clampFramePosition(10, 0, 600, 820));  // a window wider than the screen
}

TEST(FrameGeometry, SizingRule) {
    GUI::SizingRect rect{10, 20, 50, 60};
    EXPECT_FALSE(GUI::applySizingRule(true, rect));
    EXPECT_EQ(50, rect.right);
    EXPECT_EQ(60, rect.bottom);
    EXPECT_TRUE(GUI::applySizingRule(false, rect));
    EXPECT_EQ(10, rect.left);
    EXPECT_EQ(20, rect.top);
    EXPECT_EQ(830, rect.right);
    EXPECT_EQ(520, rect.bottom);
}

}  // namespace
