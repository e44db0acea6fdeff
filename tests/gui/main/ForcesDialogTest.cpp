/*
 * Tests the forces window on its own, fed directly instead of through the main dialog, along with
 * the About box and how dialogs own their icons. feed pushes the same record many times, then
 * serves this thread's messages until the window shows it, so the cells can be read right away.
 * The About box runs modally on this thread while a ScriptThread reads and closes it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "core/matrix/GPVector3.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/DialogIcons.h"
#include "gui/main/DisplayForcesDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"

namespace {

using core::matrix::GPVector3;

std::wstring cellText(HWND forces, int id) {
    return guitest::windowText(GetDlgItem(forces, id));
}

// Feeds the window as the dispatcher does; this thread then serves it until it shows the
// last record.
void feed(GUI::DisplayForcesDialog& window, const GPVector3& trajectory, const GPVector3& attitude, float first,
          float second, int calls) {
    // The second and fourth vectors stay zero; only the trajectory, the attitude and the two
    // channels vary.
    const GPVector3 zero;
    for (int i = 0; i < calls; ++i) {
        window.updateForces(trajectory, zero, attitude, zero, first, second);
    }
    EXPECT_TRUE(guitest::pumpUntil([&] { return window.isUpToDate(); }));
}

TEST(ForcesDialog, CellsShowSmoothedExtremesAndBarsTheRawValue) {
    auto window = std::make_unique<GUI::DisplayForcesDialog>();
    const HWND forces = window->DoModeless(nullptr);
    ASSERT_NE(nullptr, forces);
    EXPECT_EQ(L"Forces", guitest::windowText(forces));
    // A new window starts with every cell at 0.
    for (int id : GUI::DisplayForcesDialog::cellIds) {
        EXPECT_EQ(L"0", cellText(forces, id)) << id;
    }

    // 500 identical records let the smoothed extremes settle, with values shown times 100: x 0.5
    // gives 50 under trajectory Right, and the channels 1.2 and -0.4 give 120 and 40.
    feed(*window, GPVector3(0.5f, -0.3f, 0.0f), GPVector3(0.0f, 0.3f, 0.0f), 1.2f, -0.4f, 500);
    EXPECT_EQ(L"50", cellText(forces, IDC_FORCES_TRAJECTORY_RIGHT));  // trajectory Right climbs toward 50
    EXPECT_EQ(L"0", cellText(forces, IDC_FORCES_TRAJECTORY_LEFT));    // and Left stays 0
    EXPECT_EQ(L"30", cellText(forces, IDC_FORCES_TRAJECTORY_BACK));   // trajectory Back
    EXPECT_EQ(L"30", cellText(forces, IDC_FORCES_ATTITUDE_BACK));     // attitude: a positive y shows under Back
    EXPECT_EQ(L"0", cellText(forces, IDC_FORCES_ATTITUDE_FRONT));
    EXPECT_EQ(L"120", cellText(forces, IDC_FORCES_FINAL_RIGHT));  // final Right, above 100 %
    EXPECT_EQ(L"40", cellText(forces, IDC_FORCES_FINAL_BACK));    // final Back
    EXPECT_TRUE(window->isHighlighted(25));
    EXPECT_FALSE(window->isHighlighted(1));

    // Bars take the raw value of the latest record, not the smoothed one, and 1.2 on bar 12 is
    // clamped to 1.
    EXPECT_FLOAT_EQ(0.5f, window->getBar(0).getValue());
    EXPECT_FLOAT_EQ(-0.3f, window->getBar(1).getValue());
    EXPECT_FLOAT_EQ(1.0f, window->getBar(12).getValue()) << "clamped";
    EXPECT_FLOAT_EQ(-0.4f, window->getBar(13).getValue());
    // The x bars and the first channel run across, the others up and down.
    for (int i = 0; i < GUI::DisplayForcesDialog::barCount; ++i) {
        // Bars 0, 3, 6 and 9 are the x components and bar 12 is the first channel; every other
        // bar, bar 13 included, is vertical.
        const bool across = (i < 12 && i % 3 == 0) || i == 12;
        EXPECT_EQ(across ? GUI::ForceViewerComponent::horizontal : GUI::ForceViewerComponent::vertical,
                  window->getBar(i).getOrientation())
            << i;
    }

    guitest::clickButton(forces, IDC_FORCES_CLEAR);  // Clear
    for (int id : GUI::DisplayForcesDialog::cellIds) {
        EXPECT_EQ(L"0", cellText(forces, id)) << id;
    }
    // Clear also drops the highlight.
    EXPECT_FALSE(window->isHighlighted(25));
    // The next refresh shows what was gathered since.
    feed(*window, GPVector3(-0.2f, 0.0f, 0.0f), GPVector3(), 0.0f, 0.0f, 300);
    EXPECT_EQ(L"20", cellText(forces, IDC_FORCES_TRAJECTORY_LEFT));
    EXPECT_EQ(L"0", cellText(forces, IDC_FORCES_TRAJECTORY_RIGHT));

    // OK ends the modeless window, and this thread must serve its messages until the window is
    // destroyed.
    guitest::clickButton(forces, IDOK);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !IsWindow(forces); }));
}

TEST(AboutBox, ShowsTheVersionText) {
    std::wstring version;
    std::wstring caption;
    // The script finds the modal box, reads it and presses OK while DoModal runs on this thread.
    guitest::ScriptThread script([&] {
        HWND about = guitest::needWindow(L"About");
        caption = guitest::windowText(about);
        version = guitest::windowText(GetDlgItem(about, GUI::AboutDialog::versionControl));
        guitest::clickButton(about, IDOK);
    });
    GUI::AboutDialog about;
    EXPECT_EQ(IDOK, about.DoModal(nullptr));
    script.join();
    EXPECT_EQ(L"About", caption);
    EXPECT_EQ(L"2.1.0.9273", version);
}

struct ShownIcons {
    HICON big = nullptr;
    HICON small = nullptr;
};

// WM_GETICON returns the handles set on the window, which lets the test check later whether they
// still exist.
ShownIcons shownIcons(HWND window) {
    return {reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)),
            reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0))};
}

// GetIconInfo fails on a destroyed icon; on success it creates copies of both bitmaps, which are
// deleted here.
bool iconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// The window only borrows its icons: they are destroyed with it, at every opening.
TEST(DialogIcons, GoWithTheWindowThatShowsThem) {
    // Two openings show that each one gets icons of its own and loses them when the box closes.
    for (int opening = 0; opening < 2; ++opening) {
        ShownIcons shown;
        guitest::ScriptThread script([&] {
            const HWND about = guitest::needWindow(L"About");
            shown = shownIcons(about);
            guitest::clickButton(about, IDOK);
        });
        GUI::AboutDialog about;
        EXPECT_EQ(IDOK, about.DoModal(nullptr));
        script.join();
        ASSERT_NE(nullptr, shown.big);
        ASSERT_NE(nullptr, shown.small);
        EXPECT_FALSE(iconAlive(shown.big)) << opening;
        EXPECT_FALSE(iconAlive(shown.small)) << opening;
    }

    // Given again, the first pair goes at once and the second with the window.
    auto window = std::make_unique<GUI::DisplayForcesDialog>();
    const HWND forces = window->DoModeless(nullptr);
    ASSERT_NE(nullptr, forces);
    const ShownIcons first = shownIcons(forces);
    ASSERT_TRUE(iconAlive(first.big));
    GUI::setDialogIcons(forces, IDI_MORVA);
    const ShownIcons second = shownIcons(forces);
    EXPECT_FALSE(iconAlive(first.big));
    EXPECT_FALSE(iconAlive(first.small));
    EXPECT_TRUE(iconAlive(second.big));
    EXPECT_TRUE(iconAlive(second.small));
    guitest::clickButton(forces, IDOK);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !IsWindow(forces); }));
    EXPECT_FALSE(iconAlive(second.big));
    EXPECT_FALSE(iconAlive(second.small));
}

}  // namespace
