#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui/main/FrameGeometry.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/support/CapturingLogger.h"

namespace {

using maintest::contains;
using maintest::Program;

const int profileControls[] = {GUI::MainDialog::seatProfileList, GUI::MainDialog::seatCopyButton,
                               GUI::MainDialog::sourceList, GUI::MainDialog::sourceProfileList,
                               GUI::MainDialog::sourceCopyButton};
const UINT alwaysEnabledCommands[] = {ID_EXIT, ID_VIEW_FORCES, ID_ABOUT};

bool isGreyed(HWND frame, UINT command) {
    return (GetMenuState(GetMenu(frame), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

void expectRunningState(Program& program) {
    EXPECT_EQ(L"Stop", program.startButtonText());
    for (int id : profileControls) {
        EXPECT_FALSE(guitest::isEnabled(program.control(id))) << id;
    }
    for (int id : {GUI::MainDialog::seatEditButton, GUI::MainDialog::seatDeleteButton,
                   GUI::MainDialog::sourceEditButton, GUI::MainDialog::sourceDeleteButton}) {
        EXPECT_FALSE(guitest::isEnabled(program.control(id))) << id;
    }
    for (UINT command : GUI::MainDialog::runLockedCommands) {
        EXPECT_TRUE(isGreyed(program.frame(), command)) << command;
    }
    for (UINT command : alwaysEnabledCommands) {
        EXPECT_FALSE(isGreyed(program.frame(), command)) << command;
    }
}

void expectStoppedState(Program& program) {
    EXPECT_EQ(L"-> Start ->", program.startButtonText());
    for (int id : profileControls) {
        EXPECT_TRUE(guitest::isEnabled(program.control(id))) << id;
    }
    for (UINT command : GUI::MainDialog::runLockedCommands) {
        EXPECT_FALSE(isGreyed(program.frame(), command)) << command;
    }
}

TEST(MainProgram, VirtualRunStartedFromTheCommandLineEndsByStopShortcutAndSuspend) {
    Program program({true, true, true, nullptr});
    ASSERT_TRUE(program.waitRunning());
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return contains(program.seatLines(), L"##### WARNING VIRTUAL MORVA ######"); }));
    expectRunningState(program);

    // Stop button.
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
    expectStoppedState(program);

    // Ctrl+Alt+F9 starts and stops.
    maintest::pressCtrlAlt(VK_F9);
    ASSERT_TRUE(program.waitRunning());
    // The shortcut does nothing while the Start command is still busy.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !program.dialog().isBusy(); }));
    maintest::pressCtrlAlt(VK_F9);
    ASSERT_TRUE(program.waitStopped());
    expectStoppedState(program);

    // A suspend notice stops a run, and does nothing without one.
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitRunning());
    EXPECT_EQ(TRUE, SendMessageW(program.frame(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
    ASSERT_TRUE(program.waitStopped());
    EXPECT_EQ(TRUE, SendMessageW(program.frame(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0));
    ASSERT_TRUE(guitest::settle());
    EXPECT_FALSE(program.dialog().isRunning());
    expectStoppedState(program);
}

TEST(MainProgram, RunWithoutASeatIsAbortedAndTheControlsComeBack) {
    Program program({false, false, true, nullptr});
    guitest::MessageBoxAnswer answer;
    guitest::ScriptThread script([&] { answer = guitest::answerMessageBox(IDOK, 30000); });
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(guitest::pumpUntil([&] { return script.finished() && !program.dialog().isRunning(); }, 30000));
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(L"Operation aborted. Please check messages.", answer.text);
    EXPECT_EQ(L"", answer.caption);
    const auto seat = program.seatLines();
    EXPECT_TRUE(contains(seat, L"Searching for Morva..."));
    EXPECT_TRUE(contains(seat, L"Morva not found! Please check USB cable."));
    EXPECT_FALSE(contains(seat, L"##### WARNING VIRTUAL MORVA ######"));
    EXPECT_EQ(L"Stopped.", seat.back());
    EXPECT_EQ(L"Stopped.", program.sourceLines().back());
    expectStoppedState(program);
}

TEST(MainProgram, AThreadThatCannotStartLeavesTheDialogStopped) {
    auto* log = testsupport::CapturingLogger::install();
    Program program;
    program.dialog().setThreadStarter([](Dispatcher::DispatcherThread&) { return false; });
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    EXPECT_FALSE(program.dialog().isRunning());
    expectStoppedState(program);
    EXPECT_TRUE(contains(program.seatLines(), L"Unable to start. Please try again."));
    EXPECT_TRUE(log->contains("Unable to start the dispatcher thread"));
}

TEST(MainProgram, ClosingDuringARunWaitsForItsEndAndShowsNoBox) {
    // Without a seat the run is aborted; the window is gone before its end, so no box may
    // show, and the join at exit returns.
    Program program({false, false, true, nullptr});
    Dispatcher::DispatcherThread* run = nullptr;
    program.dialog().setThreadStarter([&](Dispatcher::DispatcherThread& thread) {
        run = &thread;
        return maintest::startWithSteadySource(thread);
    });
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    program.close();
    ASSERT_NE(nullptr, run);
    // Until the run has ended and what it posted has been handled here, where a box would show.
    guitest::runScripted([] {},
                         [&] {
                             EXPECT_TRUE(guitest::pumpUntil(
                                 [&] { return WaitForSingleObject(run->getHandle(), 0) == WAIT_OBJECT_0; }, 30000));
                             EXPECT_TRUE(guitest::settle());
                         });
}

TEST(MainProgram, ExitDuringAVirtualRunClosesTheWindowFirst) {
    auto program = std::make_unique<Program>(Program::Options{true, true, true, nullptr});
    ASSERT_TRUE(program->waitRunning());
    guitest::runScripted([] {},
                         [&] {
                             program->command(ID_EXIT);  // Exit
                             ASSERT_TRUE(guitest::pumpUntil([&] { return !IsWindow(program->frame()); }));
                             program.reset();  // joins the run's closing sequence
                         });
}

TEST(MainProgram, FrameSizeStyleAndClampedPosition) {
    Program program({false, true, true, [] {
                         const DWORD left = 100000;
                         const DWORD top = static_cast<DWORD>(-300);
                         const DWORD width = 820;
                         const DWORD height = 560;
                         const std::wstring key = L"Software\\PeltoSystems\\MorvaManager\\Frame Settings";
                         guitest::writeRegistryValue(HKEY_CURRENT_USER, key, L"Left", REG_DWORD, &left, 4);
                         guitest::writeRegistryValue(HKEY_CURRENT_USER, key, L"Top", REG_DWORD, &top, 4);
                         guitest::writeRegistryValue(HKEY_CURRENT_USER, key, L"Width", REG_DWORD, &width, 4);
                         guitest::writeRegistryValue(HKEY_CURRENT_USER, key, L"Height", REG_DWORD, &height, 4);
                     }});
    HDC screen = GetDC(nullptr);
    const GUI::FrameSize size =
        GUI::computeFrameSize(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    RECT rect;
    GetWindowRect(program.frame(), &rect);
    EXPECT_EQ(size.width, rect.right - rect.left);
    EXPECT_EQ(size.height, rect.bottom - rect.top);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - size.width, rect.left);
    EXPECT_EQ(0, rect.top);
    const LONG style = GetWindowLongW(program.frame(), GWL_STYLE);
    EXPECT_EQ(0, style & WS_THICKFRAME);
    EXPECT_EQ(0, style & WS_MAXIMIZEBOX);
    EXPECT_NE(0, style & WS_MINIMIZEBOX);
    EXPECT_EQ(L"Morva Manager", guitest::windowText(program.frame()));

    RECT sizing{10, 20, 30, 40};
    EXPECT_EQ(0, SendMessageW(program.frame(), WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing)));
    EXPECT_EQ(30, sizing.right);
    EXPECT_EQ(TRUE, SendMessageW(program.frame(), WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&sizing)));
    EXPECT_EQ(830, sizing.right);
    EXPECT_EQ(520, sizing.bottom);
}

TEST(MainProgram, TheFrameShowsTheProgramsIcon) {
    Program program;
    const HICON expected = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MORVA));
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(program.frame(), GCLP_HICON)), expected);
}

TEST(MainProgram, EnterAndEscapeDoNotCloseTheDialog) {
    Program program;
    SendMessageW(program.dialog().GetHwnd(), WM_COMMAND, IDOK, 0);
    SendMessageW(program.dialog().GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(program.dialog().GetHwnd()));
}

// The source of the last run comes back at start-up; a value out of range counts as none,
// and the source list and the source profile list then agree on source 0.
TEST(MainProgram, StartsOnTheStoredSource) {
    struct Case {
        DWORD stored;
        const wchar_t* source;
        const wchar_t* profile;  // the shipped profile, or none
    };
    for (const Case& c : {Case{9, L"F1 2010-19", L"  F1 2010-19"}, Case{35, L"Live For Speed", L"  Live For Speed"},
                          Case{0xFFFFFFFF, L"Live For Speed", L"  Live For Speed"}}) {
        static DWORD stored;
        stored = c.stored;
        Program program({false, true, true, [] { maintest::rememberSource(stored); }});
        EXPECT_EQ(c.source, guitest::windowText(program.control(GUI::MainDialog::sourceList))) << c.stored;
        EXPECT_EQ(c.profile, guitest::windowText(program.control(GUI::MainDialog::sourceProfileList))) << c.stored;
    }
}

TEST(MainProgram, AboutBoxShowsTheVersion) {
    Program program;
    std::wstring version;
    guitest::ScriptThread script([&] {
        HWND about = guitest::needWindow(L"About");
        version = guitest::windowText(GetDlgItem(about, IDC_ABOUT_VERSION));
        guitest::clickButton(about, IDOK);
    });
    program.command(ID_ABOUT);
    script.join();
    EXPECT_EQ(L"2.1.0.9273", version);
}

TEST(MainProgram, FailingProfileFoldersEndTheProgramWithMinusOne) {
    guitest::PrivateCurrentUser user;
    MorvaApp app(false, false, [] { return false; });
    guitest::MessageBoxAnswer answer;
    guitest::ScriptThread script([&] { answer = guitest::answerMessageBox(IDOK); });
    EXPECT_EQ(-1, app.Run());
    script.join();
    EXPECT_EQ(L"Failed to create user profile folders", answer.text);
    EXPECT_EQ(L"ERROR", answer.caption);
    EXPECT_FALSE(IsWindow(app.getMainFrame().GetHwnd()));
    EXPECT_FALSE(isSystemKeyboardHookInstalled());
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(MainProgram, ShortcutIgnoresOtherKeysAndBusyCommandsAndPassesKeysOn) {
    auto* log = testsupport::CapturingLogger::install();
    Program program;
    ASSERT_TRUE(isSystemKeyboardHookInstalled());
    const std::string logBefore = log->text();
    // Keys typed elsewhere still arrive, and nothing about them is logged.
    HWND edit =
        CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 30, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(edit);
    SetFocus(edit);
    INPUT keys[4] = {};
    keys[0].type = keys[1].type = keys[2].type = keys[3].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = 'M';
    keys[2].ki.wVk = keys[3].ki.wVk = 'V';
    keys[1].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
    EXPECT_TRUE(guitest::pumpUntil([&] { return guitest::windowText(edit) == L"mv"; }, 3000));
    // Another key with Ctrl and Alt: once what it may have posted has been handled, no run.
    maintest::pressCtrlAlt(VK_F8);
    ASSERT_TRUE(guitest::settle());
    EXPECT_FALSE(program.dialog().isRunning());
    DestroyWindow(edit);
    EXPECT_EQ(logBefore, log->text());

    // While a command shows its box the shortcut does nothing.
    // SendInput returns once the low-level keyboard hook has seen the keys.
    guitest::ScriptThread script([&] {
        ASSERT_NE(guitest::waitForMessageBox(10000), nullptr);
        maintest::pressCtrlAlt(VK_F9);
        guitest::answerMessageBox(IDOK);
    });
    program.command(ID_SHOW_STATUS);  // Show Status: no seat, so a box
    script.join();
    ASSERT_TRUE(guitest::settle());
    EXPECT_FALSE(program.dialog().isRunning());
}

}  // namespace
