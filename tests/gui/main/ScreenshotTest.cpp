#include <windows.h>

#include <gtest/gtest.h>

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
    Program program;
    SetForegroundWindow(program.frame());
    guitest::pumpFor(500);
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitRunning());
    program.command(2008);
    const HWND forces = program.dialog().getForcesWindow()->GetHwnd();
    SetWindowPos(forces, HWND_TOP, 500, 300, 0, 0, SWP_NOSIZE);
    guitest::pumpFor(4000);
    SetForegroundWindow(program.frame());
    guitest::pumpFor(300);
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window-running.png"));
    SetForegroundWindow(forces);
    guitest::pumpFor(300);
    EXPECT_TRUE(guitest::saveWindowPng(forces, folder + L"forces-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

}  // namespace
