/*
 * Checks that a second Start waits for the previous dispatcher thread to finish its threadEnded
 * call before that thread is released. The dialog clears a flag for the length of threadEnded, and
 * the thread starter records that flag each time a run starts. After two aborted runs, the value
 * recorded for the second run must be true, and the log must not hold the destroyed-while-running
 * message.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "gui/main/MainDialog.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/PrivateCurrentUser.h"
#include "tests/support/CapturingLogger.h"

namespace {

// A main dialog whose listener call returns slowly, as a busy dispatcher thread may.
class SlowEndingDialog : public GUI::MainDialog {
public:
    SlowEndingDialog() : MainDialog(false, false) {}
    void threadEnded(bool aborted) override {
        // The flag stays false across the base call and the 400 ms sleep, so a starter that runs
        // in that window records false.
        returned = false;
        MainDialog::threadEnded(aborted);
        Sleep(400);
        returned = true;
    }
    std::atomic<bool> returned{true};
};

TEST(RunLifecycle, StartWaitsForThePreviousThreadBeforeReleasingIt) {
    auto* log = testsupport::CapturingLogger::install();
    guitest::PrivateCurrentUser user;
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr, nullptr,
                                nullptr);
    std::vector<bool> previousReturned;
    {
        SlowEndingDialog dialog;
        dialog.setThreadStarter([&](Dispatcher::DispatcherThread& thread) {
            // The flag is recorded before the new thread starts, while the previous thread may
            // still be inside threadEnded.
            previousReturned.push_back(dialog.returned.load());
            return GUI::MainDialog::startTimeCritical(thread);
        });
        ASSERT_NE(nullptr, dialog.DoModeless(host));
        for (int run = 0; run < 2; ++run) {
            // No seat: each run is aborted after its closing ticks.
            guitest::ScriptThread script([] { guitest::answerMessageBox(IDOK, 30000); });
            guitest::clickButton(dialog.GetHwnd(), GUI::MainDialog::startButton);
            // The test waits for both the message box answer and the stop, so the next click never
            // lands on a running dialog.
            ASSERT_TRUE(guitest::pumpUntil([&] { return script.finished() && !dialog.isRunning(); }, 30000));
        }
        DestroyWindow(host);
    }
    ASSERT_EQ(2u, previousReturned.size());
    EXPECT_TRUE(previousReturned[1]) << "the second Start released a thread still in threadEnded";
    EXPECT_FALSE(log->contains("Thread Destroyed when still running!"));
}

}  // namespace
