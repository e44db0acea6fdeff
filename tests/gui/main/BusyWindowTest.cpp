// The 100 Hz thread never waits on the user-interface thread: a window that does not
// answer for a while delays what it shows, and neither the seat's forces nor a message line.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/manager/ResourceIds.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"

namespace {

using maintest::Program;

std::string joined(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += std::string(line.begin(), line.end()) + "|";
    }
    return text;
}

// Keeps the user-interface thread (this test's thread) from its messages.
void blockFor(DWORD milliseconds) {
    Sleep(milliseconds);
}

}  // namespace

TEST(BusyWindow, SeatForcesKeepTheirPaceWhileTheWindowIsBlocked) {
    testsupport::EmulatedSeat seat;
    seat.install();
    seat.setMode(2);
    {
        Program program({true, false, true, nullptr});
        program.command(ID_VIEW_FORCES);
        ASSERT_TRUE(program.waitRunning());
        // The run is under way once the seat receives forces.
        ASSERT_TRUE(guitest::pumpUntil([&] { return seat.writeTimes(0xB1).size() > 50; }, 20000));
        const std::size_t before = seat.writeTimes(0xB1).size();
        blockFor(500);
        const std::vector<double> times = seat.writeTimes(0xB1);
        ASSERT_GT(times.size(), before);
        // 100 reports a second, and no gap that the window could have caused (its cells
        // alone would stall the thread for 2.8 s if it waited on them).
        EXPECT_GE(times.size() - before, 30u);
        double longest = 0.0;
        for (std::size_t i = before; i < times.size(); ++i) {
            longest = std::max(longest, times[i] - times[i - 1]);
        }
        EXPECT_LT(longest, 0.2);
        guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
        EXPECT_TRUE(program.waitStopped());
    }
    seat.uninstall();
}

TEST(BusyWindow, EveryLineOfARunArrivesInOrderAfterTheWindowWasBusy) {
    Program program({true, true, true, nullptr});
    // The run starts while the window does not answer for two seconds.
    blockFor(2000);
    ASSERT_TRUE(guitest::pumpUntil([&] { return program.seatLines().size() >= 5; }, 10000));
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
    // The set-up's warnings, then those of the first connecting pass.
    const std::wstring warning = L"##### WARNING VIRTUAL MORVA ######";
    const std::vector<std::wstring> expected = {L"Initializing...", warning, warning, warning, warning};
    const std::vector<std::wstring> lines = program.seatLines();
    ASSERT_GE(lines.size(), expected.size()) << joined(lines);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin())) << joined(lines);
    EXPECT_EQ(lines.back(), L"Stopped.") << joined(lines);
}
