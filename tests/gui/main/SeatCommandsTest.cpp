#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "resources/manager/ResourceIds.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/support/CapturingLogger.h"

namespace {

using maintest::Program;

constexpr UINT showStatus = ID_SHOW_STATUS;
constexpr UINT restartFirmware = ID_RESTART_FIRMWARE;
constexpr UINT testForces = ID_TEST_FORCES;
constexpr UINT updateFirmware = ID_UPDATE_FIRMWARE;

// Runs a menu command while a script answers its message boxes in order; returns what
// the boxes said. A further box fails the test.
std::vector<guitest::MessageBoxAnswer> runCommand(Program& program, UINT command, std::vector<int> buttons) {
    std::vector<guitest::MessageBoxAnswer> answers;
    guitest::runScripted(
        [&] {
            for (int button : buttons) {
                answers.push_back(guitest::answerMessageBox(button, 15000));
            }
        },
        [&] { program.command(command); });
    EXPECT_FALSE(program.dialog().isBusy());
    return answers;
}

std::vector<std::pair<int, int>> dutyCycles(const testsupport::EmulatedSeat& seat) {
    std::vector<std::pair<int, int>> values;
    for (const auto& report : seat.writtenReports(0xB2)) {
        values.emplace_back(static_cast<std::int16_t>(report[2] | report[3] << 8),
                            static_cast<std::int16_t>(report[4] | report[5] << 8));
    }
    return values;
}

class SeatCommands : public ::testing::Test {
protected:
    void SetUp() override {
        seat.install();
        seat.setMode(2);
        seat.setVersions({1, 2, 3}, {4, 5, 6});
    }
    void TearDown() override { seat.uninstall(); }

    testsupport::EmulatedSeat seat;
    Program program;
};

TEST_F(SeatCommands, StatusShowsModeAndVersions) {
    auto answers = runCommand(program, showStatus, {IDOK});
    EXPECT_EQ(L"Morva Status", answers[0].caption);
    EXPECT_EQ(L"Current Mode: Firmware running\nHardware Version: 1.2.3\nFirmware Version: 4.5.6\n", answers[0].text);

    seat.setMode(1);
    seat.setVersions({1, 2, 3}, {255, 255, 255});
    answers = runCommand(program, showStatus, {IDOK});
    EXPECT_EQ(
        L"Current Mode: Firmware stopped (Firmware update)\nHardware Version: 1.2.3\n"
        L"No firmware started since last firmware update.\n",
        answers[0].text);
}

TEST_F(SeatCommands, RestartOfARunningFirmwareSendsNothing) {
    auto answers = runCommand(program, restartFirmware, {IDOK});
    EXPECT_EQ(L"Morva device firmware already started. ", answers[0].text);
    EXPECT_TRUE(seat.writtenReports(0xFF).empty());
}

TEST_F(SeatCommands, RestartFromTheBootLoaderComesBackSilently) {
    seat.setMode(1);
    seat.setRestartBehaviour(2);
    runCommand(program, restartFirmware, {});
    const auto restarts = seat.writtenReports(0xFF);
    ASSERT_EQ(1u, restarts.size());
    EXPECT_EQ(2, restarts[0][2]);
    EXPECT_EQ(2, seat.mode());
}

TEST_F(SeatCommands, RestartThatStaysInTheBootLoaderAsksForAnUpdate) {
    auto* log = testsupport::CapturingLogger::install();
    seat.setMode(1);
    seat.setRestartBehaviour(1, 1);
    auto answers = runCommand(program, restartFirmware, {IDOK});
    EXPECT_EQ(L"Firmware restart failed. Please update firmware.", answers[0].text);
    EXPECT_TRUE(log->contains("Error:Morva still not in FW mode..."));
}

TEST_F(SeatCommands, ForceTestGoesRoundAndEndsAtZero) {
    auto answers = runCommand(program, testForces, {IDYES, IDYES, IDYES, IDYES, IDYES});
    EXPECT_EQ(L"This test will apply forces in 4 directions. Do you want to continue?", answers[0].text);
    EXPECT_EQ(L"Currently applying force to the left. Continue?", answers[1].text);
    EXPECT_EQ(L"Currently applying force to the front. Continue?", answers[2].text);
    EXPECT_EQ(L"Currently applying force to the right. Continue?", answers[3].text);
    EXPECT_EQ(L"Currently applying force to the back. Continue?", answers[4].text);
    EXPECT_TRUE(answers[4].hasYes && answers[4].hasNo);
    const std::vector<std::pair<int, int>> expected = {
        {8000, -8000}, {8000, 8000}, {-8000, 8000}, {-8000, -8000}, {0, 0}};
    EXPECT_EQ(expected, dutyCycles(seat));
}

TEST_F(SeatCommands, ForceTestStoppedAtTheSecondQuestion) {
    runCommand(program, testForces, {IDYES, IDYES, IDNO});
    const std::vector<std::pair<int, int>> expected = {{8000, -8000}, {8000, 8000}, {0, 0}};
    EXPECT_EQ(expected, dutyCycles(seat));
    // The shortcut works again at once.
    maintest::pressCtrlAlt(VK_F9);
    EXPECT_TRUE(program.waitRunning());
    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    EXPECT_TRUE(program.waitStopped());
}

TEST_F(SeatCommands, ForceTestNeedsRunningFirmware) {
    seat.setMode(1);
    auto answers = runCommand(program, testForces, {IDOK});
    EXPECT_EQ(L"Morva device firmware is not running. Please restart firmware (menu Morva->Restart Firmware).",
              answers[0].text);
    EXPECT_TRUE(seat.writtenReports(0xB2).empty());
}

TEST(SeatCommandsWithoutSeat, EachCommandSaysTheSeatIsMissing) {
    auto* log = testsupport::CapturingLogger::install();
    Program program;
    struct Case {
        UINT command;
        const wchar_t* text;
    };
    for (const Case c : {Case{showStatus, L"Morva device not connected. Please check USB cable."},
                         Case{restartFirmware, L"Morva device not connected. Please check USB cable."},
                         Case{testForces, L"Can not connect Morva device. Please check USB cable."}}) {
        auto answers = runCommand(program, c.command, {IDOK});
        EXPECT_EQ(c.text, answers[0].text);
        EXPECT_EQ(L"", answers[0].caption);
    }
    EXPECT_TRUE(log->contains("Can not connect Morva        (GUI::MainDialog::OnShowStatus"));
    EXPECT_TRUE(log->contains("Can not connect Morva        (GUI::MainDialog::OnRestart"));
    EXPECT_TRUE(log->contains("Can not connect Morva        (GUI::MainDialog::OnTest"));

    // Update Firmware asks first, then looks for the seat.
    auto answers = runCommand(program, updateFirmware, {IDYES, IDOK});
    EXPECT_EQ(L"Do you really want to update Morva Firmware?", answers[0].text);
    EXPECT_TRUE(answers[0].hasYes && answers[0].hasNo);
    EXPECT_EQ(L"Can not connect Morva device. Please check USB cable.", answers[1].text);
    EXPECT_EQ(L"", answers[1].caption);
    EXPECT_TRUE(log->contains("Morva not connected        (GUI::MainDialog::OnUpdateFirmware"));
}

}  // namespace
