/*
 * Tests the forces window as the main dialog opens it with the Forces command, while a Feeder
 * thread calls displayForces the way the dispatcher does. The window takes records from that
 * thread and shows them on its own timer, so each check pumps this thread's messages until the
 * expected text appears. The tests cover one window opened twice, reopening it many times under a
 * running feeder, and a virtual run whose forces reach the window.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/matrix/GPVector3.h"
#include "gui/main/DisplayForcesDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"

namespace {

using core::matrix::GPVector3;
using maintest::Program;

constexpr UINT forcesCommand = ID_VIEW_FORCES;

// Feeds the dialog's forces sink from a thread of its own, as the dispatcher does.
class Feeder {
public:
    // A negative calls value feeds until stop is called; the thread starts in the constructor
    // body, after every member it reads is set.
    Feeder(GUI::MainDialog& dialog, GPVector3 trajectory, GPVector3 attitude, float first, int calls = -1)
        : dialog(dialog), trajectory(trajectory), attitude(attitude), first(first), calls(calls) {
        thread = std::thread([this] {
            const GPVector3 zero;
            // The second channel is always 0.
            const float channels[2] = {this->first, 0.0f};
            for (int i = 0; (this->calls < 0 || i < this->calls) && !stopping; ++i) {
                this->dialog.displayForces(this->trajectory, zero, this->attitude, zero, channels);
                // The feeder sends about one record every 2 ms.
                Sleep(2);
            }
            done = true;
        });
    }
    // The destructor stops and joins the thread before the members it reads are destroyed.
    ~Feeder() { stop(); }
    void stop() {
        // stop can run twice, since after the first join the thread is no longer joinable.
        stopping = true;
        if (thread.joinable())
            thread.join();
    }
    // The feeder thread sets this when its loop ends, and the test thread reads it.
    std::atomic<bool> done{false};

private:
    GUI::MainDialog& dialog;
    GPVector3 trajectory;
    GPVector3 attitude;
    float first;
    int calls;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

std::wstring cellText(HWND forces, int id) {
    return guitest::windowText(GetDlgItem(forces, id));
}

TEST(ForcesWindow, OpensOnceAndShowsTheExtremesAndBars) {
    Program program;
    program.command(forcesCommand);
    GUI::DisplayForcesDialog* window = program.dialog().getForcesWindow();
    ASSERT_NE(nullptr, window);
    const HWND forces = window->GetHwnd();
    ASSERT_TRUE(IsWindow(forces));
    EXPECT_EQ(L"Forces", guitest::windowText(forces));
    program.command(forcesCommand);
    EXPECT_EQ(window, program.dialog().getForcesWindow()) << "a second Forces brings the open one up";

    {
        // The scope joins the feeder before any cell is read.
        Feeder feeder(program.dialog(), GPVector3(0.5f, 0.0f, 0.0f), GPVector3(0.0f, 0.3f, 0.0f), 1.2f, 500);
        ASSERT_TRUE(guitest::pumpUntil([&] { return feeder.done.load(); }, 20000));
    }
    // The window shows the record on its own timer.
    EXPECT_TRUE(guitest::pumpUntil([&] { return cellText(forces, IDC_FORCES_FINAL_RIGHT) == L"120"; }, 5000));
    EXPECT_EQ(L"50", cellText(forces, IDC_FORCES_TRAJECTORY_RIGHT));  // trajectory Right
    EXPECT_EQ(L"0", cellText(forces, IDC_FORCES_TRAJECTORY_LEFT));    // trajectory Left
    EXPECT_EQ(L"30", cellText(forces, IDC_FORCES_ATTITUDE_BACK));     // attitude Back
    EXPECT_EQ(L"0", cellText(forces, IDC_FORCES_ATTITUDE_FRONT));     // attitude Front
    EXPECT_EQ(L"120", cellText(forces, IDC_FORCES_FINAL_RIGHT));      // final Right, above 100 %
    EXPECT_TRUE(window->isHighlighted(25));
    EXPECT_FALSE(window->isHighlighted(1));
    EXPECT_FLOAT_EQ(0.5f, window->getBar(0).getValue());
    EXPECT_FLOAT_EQ(1.0f, window->getBar(12).getValue()) << "the bar is clamped";
    EXPECT_EQ(GUI::ForceViewerComponent::horizontal, window->getBar(0).getOrientation());
    EXPECT_EQ(GUI::ForceViewerComponent::vertical, window->getBar(1).getOrientation());
    EXPECT_EQ(GUI::ForceViewerComponent::horizontal, window->getBar(12).getOrientation());
    EXPECT_EQ(GUI::ForceViewerComponent::vertical, window->getBar(13).getOrientation());

    guitest::clickButton(forces, IDC_FORCES_CLEAR);  // Clear
    for (int id : GUI::DisplayForcesDialog::cellIds) {
        EXPECT_EQ(L"0", cellText(forces, id)) << id;
    }
    EXPECT_FALSE(window->isHighlighted(25));

    guitest::clickButton(forces, IDOK);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !IsWindow(forces); }, 5000));
    // Reopening after a close builds a window whose averages start from zero.
    program.command(forcesCommand);
    ASSERT_NE(nullptr, program.dialog().getForcesWindow());
    EXPECT_TRUE(program.dialog().getForcesWindow()->IsWindow());
    EXPECT_EQ(L"0", cellText(program.dialog().getForcesWindow()->GetHwnd(), IDC_FORCES_TRAJECTORY_RIGHT))
        << "fresh averages";
}

TEST(ForcesWindow, ReopeningWhileTheDispatcherFeedsItIsSafe) {
    Program program;
    // This feeder runs until stopped, across every reopening.
    Feeder feeder(program.dialog(), GPVector3(0.2f, -0.4f, 0.1f), GPVector3(), 0.3f);
    HWND previous = nullptr;
    for (int i = 0; i < 25; ++i) {
        program.command(forcesCommand);
        GUI::DisplayForcesDialog* window = program.dialog().getForcesWindow();
        ASSERT_NE(nullptr, window);
        const HWND forces = window->GetHwnd();
        EXPECT_TRUE(IsWindow(forces));
        EXPECT_TRUE(previous == nullptr || !IsWindow(previous)) << "the window closed before is gone";
        // The fresh window shows what the feeder sends: trajectory Right climbs from 0. The
        // deadlines are wide for the 32-bit emulation on a loaded machine, where one round
        // has taken over 5 s.
        ASSERT_TRUE(guitest::pumpUntil([&] { return cellText(forces, IDC_FORCES_TRAJECTORY_RIGHT) != L"0"; }, 30000))
            << i;
        guitest::clickButton(forces, IDOK);
        ASSERT_TRUE(guitest::pumpUntil([&] { return !IsWindow(forces); }, 30000)) << i;
        previous = forces;
    }
    // The destructor would stop the feeder as well, and it runs before program's because the
    // feeder is declared later.
    feeder.stop();
}

TEST(ForcesWindow, StaysOpenThroughAVirtualRun) {
    // A shipped profile with the force groups on, fed by the steady source.
    Program program({true, true, true, [] { maintest::rememberSource(9); }});
    program.command(forcesCommand);
    ASSERT_TRUE(program.waitRunning());
    // The run's forces reach the window.
    const HWND forces = program.dialog().getForcesWindow()->GetHwnd();
    EXPECT_TRUE(guitest::pumpUntil(
        [&] {
            for (int id : GUI::DisplayForcesDialog::cellIds) {
                if (cellText(forces, id) != L"0") {
                    return true;
                }
            }
            return false;
        },
        20000));
    EXPECT_TRUE(IsWindow(forces));
    // Clicking the start button while the run is going must stop the run within 40 s.
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    const bool stopped = program.waitStopped(40000);
    // On failure, the seat's lines joined by |, narrowed character by character, and the running
    // flag go into the message.
    std::wstring lines;
    for (const auto& line : program.seatLines())
        lines += line + L"|";
    EXPECT_TRUE(stopped) << std::string(lines.begin(), lines.end()) << " running " << program.dialog().isRunning();
}

}  // namespace
