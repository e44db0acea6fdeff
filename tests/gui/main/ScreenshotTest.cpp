#include <windows.h>

#include <gtest/gtest.h>

#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/Screenshot.h"
#include "tests/gui/main/ProgramFixture.h"

namespace {

using maintest::Program;

// Pictures of the main window at rest and during a virtual run, and of the forces window
// during that run, for the README.
TEST(MainProgramScreenshots, RestRunAndForces) {
    guitest::GdiPlusSession gdiplus;
    const std::wstring folder = guitest::screenshotFolder();
    // A simulator whose source and predefined profile ship with the program.
    Program program({false, true, true, [] { maintest::rememberSource(9); }});  // "F1 2010-19"
    SetForegroundWindow(program.frame());
    guitest::pumpFor(500);
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitRunning());
    guitest::pumpFor(2000);
    SetForegroundWindow(program.frame());
    guitest::pumpFor(300);
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window-running.png"));

    program.command(ID_VIEW_FORCES);
    const HWND forces = program.dialog().getForcesWindow()->GetHwnd();
    SetForegroundWindow(forces);
    guitest::pumpFor(3000);
    EXPECT_TRUE(guitest::saveWindowPng(forces, folder + L"forces-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

}  // namespace
