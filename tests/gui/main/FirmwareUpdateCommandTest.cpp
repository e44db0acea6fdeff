/*
 * Drives the Update Firmware command of the main dialog end to end against an emulated seat, from
 * the first question through the file choice, the confirmation and the progress dialog to the
 * closing box. Each test calls runUpdate, whose script answers the boxes on another thread while
 * the command runs on this one. The test then checks three records: the boxes shown, the samples
 * of the progress dialog and the command bytes the seat received. seatRom builds ROM files whose
 * line checksums the seat accepts. The fixture starts every test with a seat in mode 2 that
 * reports firmware 4.5.6, and a good three-line file in a temporary folder.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/thread/Thread.h"
#include "core/util/StringConversion.h"
#include "resources/manager/ResourceIds.h"
#include "tests/engine/firmware/RomBuilder.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/QueueMarker.h"
#include "tests/gui/main/FirmwareUpdateDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/TempFolder.h"

namespace {

using maintest::FirmwareProgress;
using maintest::Program;
using testsupport::EmulatedSeat;

constexpr UINT updateFirmware = ID_UPDATE_FIRMWARE;
// These are the command bytes the tests compare against the second byte of each report the seat
// received; a restart also carries the mode it asks for in its third byte.
constexpr std::uint8_t restartCode = 0xFF;
constexpr std::uint8_t eraseCode = 0xA1;
constexpr std::uint8_t programCode = 0xA2;

// One ROM line holds a start address in program memory and the bytes written there.
struct Line {
    std::uint32_t address;
    std::vector<std::uint8_t> data;
};

// ROM file bytes whose lines carry the emulated seat's checksums.
romtest::RomBuilder seatRom(const std::vector<Line>& lines) {
    romtest::RomBuilder builder;
    // The confirmation box shows this version as 3.0.1.
    builder.version(3, 0, 1);
    for (const Line& line : lines) {
        // Checksums come from the seat's own rule, so the seat accepts these lines as written
        // unless a test corrupts one.
        builder.line(line.address, line.data, EmulatedSeat::lineChecksum(line.address, line.data));
    }
    return builder;
}

// Two lines follow each other from 0x1000 and a third sits at 0x2000, so the seat holds three
// entries once they are written.
const std::vector<Line> threeLines = {{0x1000, {1, 2, 3, 4}}, {0x1004, {5, 6}}, {0x2000, {7}}};

// What one Update Firmware command showed: every box in order and the progress dialog.
struct CommandRun {
    // This is false when the first question or the open-file dialog did not appear as expected;
    // boxes and progress then stay empty.
    bool chose = false;
    std::vector<guitest::MessageBoxAnswer> boxes;
    FirmwareProgress progress;
};

// Runs Update Firmware choosing name in folder; answers the box after the file with answer
// (Yes or No at the confirmation, OK at a refusal), and after a confirmed update watches the
// progress dialog and closes the last box. Any further box fails the test.
CommandRun runUpdate(Program& program, const std::wstring& folder, const std::wstring& name, int answer = IDYES,
                     const std::function<void(HWND, int)>& onSample = nullptr) {
    CommandRun run;
    guitest::runScripted(
        [&] {
            run.chose = maintest::chooseFirmwareFile(folder, name);
            if (!run.chose) {
                return;
            }
            // The box after the file is either the confirmation or a refusal, and both are
            // answered with answer after waiting up to 15 s.
            run.boxes.push_back(guitest::answerMessageBox(answer, 15000));
            // A refusal has another caption and No ends the command, so neither opens a progress
            // dialog and only one box is recorded.
            if (run.boxes.back().caption != L"Confirm Firmware Update" || answer != IDYES) {
                return;
            }
            // This returns once the progress dialog has closed, so the next box is the final
            // success or failure message.
            run.progress = maintest::watchFirmwareUpdate(onSample);
            run.boxes.push_back(guitest::answerMessageBox(IDOK, 15000));
        },
        [&] { program.command(updateFirmware); });
    // Whatever path the command took, the dialog must no longer be busy once it returns.
    EXPECT_FALSE(program.dialog().isBusy());
    return run;
}

// Collects the command byte of each report the seat received, in order, leaving out reports whose
// second byte is 0xFE, so tests can compare the restart, erase and program sequence as one vector.
std::vector<std::uint8_t> commandsOf(const EmulatedSeat& seat) {
    std::vector<std::uint8_t> codes;
    for (const EmulatedSeat::Report& report : seat.writtenReports()) {
        if (report[1] != 0xFE) {
            codes.push_back(report[1]);
        }
    }
    return codes;
}

// Returns true when every item of part occurs in whole in the same order; each match moves the
// search past it, so a duplicate in part needs its own duplicate in whole. For example, {A, C} is
// found in {A, B, C} but {C, A} is not, and an empty part is always found.
bool isSubsequence(const std::vector<std::wstring>& part, const std::vector<std::wstring>& whole) {
    auto at = whole.begin();
    for (const std::wstring& item : part) {
        at = std::find(at, whole.end(), item);
        if (at == whole.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

// These are the messages of a full update from running firmware, in the order the tests expect
// them; sampling can miss some, so tests compare subsequences instead of whole lists.
const std::vector<std::wstring> fullSequence = {
    L"Morva not in firmware update mode...restarting",
    L"Morva restarting in firmware update mode...waiting",
    L"Erasing device...",
    L"Device Erased",
    L"Programming Device...",
    L"Firmware update succeeded...restarting Morva",
    L"Morva firmware starting...waiting",
};

// Each test gets a fresh logger, an emulated seat installed in mode 2 with firmware 4.5.6 whose
// restarts take two searches, and good.rom in a temporary folder; TearDown uninstalls the seat.
class FirmwareUpdateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        seat.install();
        seat.setMode(2);
        seat.setVersions({1, 2, 3}, {4, 5, 6});
        // After a restart the seat is away for two searches, as a real one is for a while.
        seat.setRestartBehaviour(2);
        folder = core::util::utf8ToWString(temp.path()) + L"\\";
        write(L"good.rom", seatRom(threeLines).bytes());
    }
    void TearDown() override { seat.uninstall(); }

    void write(const std::wstring& name, const std::vector<std::uint8_t>& bytes) {
        romtest::writeFile(temp.file(core::util::wstringToUTF8(name)), bytes);
    }

    testsupport::CapturingLogger* log = nullptr;
    EmulatedSeat seat;
    testsupport::TempFolder temp;
    std::wstring folder;
    Program program;
};

TEST_F(FirmwareUpdateCommand, AFullUpdateFromRunningFirmware) {
    const CommandRun run = runUpdate(program, folder, L"good.rom");
    ASSERT_TRUE(run.chose);
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].caption, L"Confirm Firmware Update");
    EXPECT_EQ(run.boxes[0].text,
              L"This file contains firmware version: 3.0.1\nYour Morva currently uses firmware version: 4.5.6\n"
              L"Do you want to update the firmware with this version?");
    EXPECT_TRUE(run.boxes[0].hasYes && run.boxes[0].hasNo);
    EXPECT_EQ(run.boxes[1].text, L"Firmware update succeeded.");

    // The sampler records each new position once, so the list must only rise, and it ends at 95
    // rather than 100.
    ASSERT_TRUE(run.progress.shown);
    ASSERT_FALSE(run.progress.positions.empty());
    EXPECT_TRUE(std::is_sorted(run.progress.positions.begin(), run.progress.positions.end()));
    EXPECT_EQ(run.progress.positions.back(), 95);
    // The bar of three lines: 0, 5, 27 after the erase, then 50, 72 and 95.
    const std::vector<int> bar = {0, 5, 27, 50, 72, 95};
    // Sampling every 2 ms can miss steps, so each recorded position is only checked to be one of
    // the bar's steps.
    for (int position : run.progress.positions) {
        EXPECT_NE(std::find(bar.begin(), bar.end(), position), bar.end()) << position;
    }
    // Every message seen must be one of the full sequence, in its order.
    EXPECT_TRUE(isSubsequence(run.progress.messages, fullSequence));
    // The two waits for the seat last long enough to be seen.
    EXPECT_TRUE(isSubsequence({fullSequence[1], fullSequence[6]}, run.progress.messages));

    // The expected commands are one restart into the boot loader, the erase, one program command
    // per line, and the restart back into the firmware.
    EXPECT_EQ(commandsOf(seat),
              (std::vector<std::uint8_t>{restartCode, eraseCode, programCode, programCode, programCode, restartCode}));
    const auto restarts = seat.writtenReports(restartCode);
    // The third byte of a restart is the mode asked for: 1 for the boot loader first, then 2, the
    // mode the seat ends in.
    EXPECT_EQ(restarts[0][2], 1);
    EXPECT_EQ(restarts[1][2], 2);
    EXPECT_EQ(seat.mode(), 2);
    // Three lines give three entries, and the short middle line is stored as written at 0x1004.
    EXPECT_EQ(seat.programMemory().size(), 3u);
    EXPECT_EQ(seat.programMemory().at(0x1004), (std::vector<std::uint8_t>{5, 6}));
}

TEST_F(FirmwareUpdateCommand, ASeatWithoutFirmwareIsOfferedAnInstall) {
    // A firmware version of 255.255.255 counts as no firmware, which changes both the second line
    // and the question of the box.
    seat.setVersions({1, 2, 3}, {255, 255, 255});
    const CommandRun run = runUpdate(program, folder, L"good.rom", IDNO);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text,
              L"This file contains firmware version: 3.0.1\nYour Morva currently has no firmware installed\n"
              L"Do you want to install this version of the firmware?");
    // No: nothing goes to the seat.
    EXPECT_TRUE(commandsOf(seat).empty());
}

TEST_F(FirmwareUpdateCommand, NoAtTheFirstQuestionOrNoFileDoesNothing) {
    // No at the first question ends the command before any file is chosen.
    guitest::runScripted([] { guitest::answerMessageBox(IDNO, 15000); }, [&] { program.command(updateFirmware); });
    EXPECT_EQ(seat.writeCount(), 0u);

    guitest::runScripted(
        [] {
            // Yes, then an open-file dialog answered with no file, must also end the command with
            // nothing written to the seat.
            guitest::answerMessageBox(IDYES, 15000);
            guitest::answerOpenFileDialog(L"Choose ROM File", L"", {});
        },
        [&] { program.command(updateFirmware); });
    EXPECT_TRUE(commandsOf(seat).empty());
    EXPECT_FALSE(program.dialog().isBusy());
}

TEST_F(FirmwareUpdateCommand, RefusedFilesNeverReachTheSeat) {
    // This is a good file with a single bit flipped inside it.
    std::vector<std::uint8_t> flipped = seatRom(threeLines).bytes();
    flipped[12] ^= 0x40;
    // This is a good file missing its last three bytes.
    std::vector<std::uint8_t> cut = seatRom(threeLines).bytes();
    cut.resize(cut.size() - 3);
    struct Case {
        const wchar_t* name;
        std::vector<std::uint8_t> bytes;
        const wchar_t* text;
        const char* warning;
    };
    const wchar_t* notValid = L"This file is not a valid firmware.";
    const wchar_t* otherDevice = L"This firmware is not intended for your Morva device.";
    // Each case must be refused before anything is written: a corrupted, cut or empty file, a
    // second line starting below the first, a 57-byte line, good bytes without the .rom name, and
    // files with other USB ids.
    const Case cases[] = {
        {L"crc.rom", flipped, notValid, "Not valid firmware"},
        {L"cut.rom", cut, notValid, "Not valid firmware"},
        {L"empty.rom", seatRom({}).bytes(), notValid, "Not valid firmware"},
        {L"low.rom", seatRom({{0x1000, {1}}, {0x0FFF, {2}}}).bytes(), notValid, "Not valid firmware"},
        {L"long.rom", seatRom({{0x1000, std::vector<std::uint8_t>(57, 3)}}).bytes(), notValid, "Not valid firmware"},
        {L"firmware.bin", seatRom(threeLines).bytes(), notValid, "Not valid firmware"},
        {L"vendor.rom", seatRom(threeLines).ids(0x04D9, 0xFD51).bytes(), otherDevice, "Wrong USB ids"},
        {L"product.rom", seatRom(threeLines).ids(0x04D8, 0xFD50).bytes(), otherDevice, "Wrong USB ids"},
        // Refused as not valid before its ids are looked at.
        {L"both.rom", seatRom({}).ids(1, 2).bytes(), notValid, "Not valid firmware"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::util::wstringToUTF8(c.name));
        write(c.name, c.bytes);
        // A new logger and cleared seat records for each case keep every check to this case's run.
        log = testsupport::CapturingLogger::install();
        seat.clearRecords();
        const CommandRun run = runUpdate(program, folder, c.name, IDOK);
        ASSERT_TRUE(run.chose);
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].text, c.text);
        EXPECT_EQ(run.boxes[0].caption, L"");
        // The warning must be logged from the main dialog's command handler.
        EXPECT_TRUE(log->contains(std::string(c.warning) + "        (GUI::MainDialog::OnUpdateFirmware"));
        EXPECT_TRUE(commandsOf(seat).empty());
        // The seat stays in its running firmware.
        EXPECT_EQ(seat.mode(), 2);
    }
}

TEST_F(FirmwareUpdateCommand, AFailedUpdateLeavesTheBootLoaderForTheNextOne) {
    // Spoiling the next checksum makes the first program command fail, so the update stops after
    // it.
    seat.corruptNextChecksum();
    const CommandRun failed = runUpdate(program, folder, L"good.rom");
    ASSERT_EQ(failed.boxes.size(), 2u);
    EXPECT_EQ(failed.boxes[1].text, L"Firmware update failed.");
    EXPECT_EQ(failed.progress.messages.back(), L"Firmware update failed");
    EXPECT_EQ(commandsOf(seat), (std::vector<std::uint8_t>{restartCode, eraseCode, programCode}));
    // The seat is left in mode 1, the boot loader.
    EXPECT_EQ(seat.mode(), 1);
    // The failure is logged both by the progress dialog's run and by the command that opened it.
    EXPECT_TRUE(log->contains("Firmware update failed        (GUI::FirmwareUpdateDialog::run"));
    EXPECT_TRUE(log->contains("Firmware update failed        (GUI::MainDialog::OnUpdateFirmware"));

    seat.clearRecords();
    // The same file is tried again, this time starting from the boot loader.
    const CommandRun again = runUpdate(program, folder, L"good.rom");
    ASSERT_EQ(again.boxes.size(), 2u);
    EXPECT_EQ(again.boxes[1].text, L"Firmware update succeeded.");
    // Straight to the erase: the only restart is the one into the new firmware.
    EXPECT_EQ(commandsOf(seat),
              (std::vector<std::uint8_t>{eraseCode, programCode, programCode, programCode, restartCode}));
    EXPECT_EQ(seat.writtenReports(restartCode)[0][2], 2);
    EXPECT_EQ(seat.mode(), 2);
    // With the seat already in update mode, the message about it not being in update mode never
    // shows.
    EXPECT_FALSE(isSubsequence({fullSequence[0]}, again.progress.messages));
}

TEST_F(FirmwareUpdateCommand, EveryFailureOfTheSequenceEndsInFailed) {
    struct Case {
        const char* name;
        std::function<void(EmulatedSeat&)> script;
        const wchar_t* lastMessage;
        std::vector<std::uint8_t> expectCommands;
    };
    // Each case scripts a fresh seat and names the last message the progress dialog must show and
    // the commands that reach the seat before the failure; when the restart write fails, no
    // command is recorded at all.
    const Case cases[] = {
        {"the boot loader does not come back",
         [](EmulatedSeat& s) { s.setRestartBehaviour(25); },
         L"Unable to re-connect",
         {restartCode}},
        {"the firmware comes back instead of the boot loader",
         [](EmulatedSeat& s) { s.setRestartBehaviour(1, 2); },
         L"Error:Morva still not in firmware update mode...",
         {restartCode}},
        {"the restart is refused",
         [](EmulatedSeat& s) { s.setCommandWriteError(0xFF, ERROR_GEN_FAILURE); },
         L"Unable to restart",
         {}},
        {"the new firmware does not start",
         [](EmulatedSeat& s) {
             // Starting in mode 1 skips the first restart, so the commands begin with the erase
             // and the failure comes at the restart into the new firmware.
             s.setMode(1);
             s.setRestartBehaviour(1, 1);
         },
         L"Error:Morva firmware still not started...",
         {eraseCode, programCode, programCode, programCode, restartCode}},
        {"the seat does not come back after programming",
         [](EmulatedSeat& s) {
             // This starts the same way, but the seat stays away after programming for longer than
             // any search waits.
             s.setMode(1);
             s.setRestartBehaviour(25);
         },
         L"Unable to re-connect",
         {eraseCode, programCode, programCode, programCode, restartCode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh seat for each case keeps one script from leaking into the next, and it is
        // scripted before it is installed.
        EmulatedSeat fresh;
        fresh.setVersions({1, 2, 3}, {4, 5, 6});
        c.script(fresh);
        fresh.install();
        log = testsupport::CapturingLogger::install();
        const CommandRun run = runUpdate(program, folder, L"good.rom");
        ASSERT_EQ(run.boxes.size(), 2u);
        EXPECT_EQ(run.boxes[1].text, L"Firmware update failed.");
        EXPECT_EQ(run.boxes[1].caption, L"");
        ASSERT_FALSE(run.progress.messages.empty());
        EXPECT_EQ(run.progress.messages.back(), c.lastMessage);
        // The progress dialog's run also logs the last message, converted to UTF-8.
        EXPECT_TRUE(
            log->contains(core::util::wstringToUTF8(c.lastMessage) + "        (GUI::FirmwareUpdateDialog::run"));
        EXPECT_EQ(commandsOf(fresh), c.expectCommands);
        // This puts the fixture's seat back before the fresh one goes out of scope, so the next
        // case and TearDown use the seat SetUp installed.
        seat.install();
    }
}

TEST_F(FirmwareUpdateCommand, EnterEscapeAndCloseLeaveTheDialogOpen) {
    seat.setRestartBehaviour(6);
    guitest::QueueMarker marker;  // in the queue of this thread, which runs the dialog's loop
    bool pressed = false;
    bool stayed = false;
    // onSample runs on the script thread after each sample of the progress dialog.
    const CommandRun run = runUpdate(program, folder, L"good.rom", IDYES, [&](HWND dialog, int) {
        // Only the first sample posts, so each request reaches the dialog once while the seat is
        // away.
        if (pressed) {
            return;
        }
        pressed = true;
        // Enter, Escape, OK and Cancel clicks, WM_CLOSE and the system menu's close are each a
        // usual way to end a dialog.
        PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        // The seat is away for three seconds: the dialog has no reason to close meanwhile.
        // Once it has handled all of these, it must still be open (a dialog that ends hides
        // itself at once).
        stayed = marker.passed() && IsWindow(dialog) && IsWindowVisible(dialog);
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(stayed);
    // After ignoring those requests, the update still finishes normally.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text, L"Firmware update succeeded.");
}

TEST_F(FirmwareUpdateCommand, AThreadThatCannotStartEndsInFailed) {
    // The starter reports failure, so no worker thread runs and no progress dialog opens.
    program.dialog().setFirmwareThreadStarter([](core::thread::Thread&) { return false; });
    std::vector<guitest::MessageBoxAnswer> boxes;
    // runUpdate is not used here, because it waits for a progress dialog and one that never shows
    // fails the test.
    guitest::ScriptThread script([&] {
        ASSERT_TRUE(maintest::chooseFirmwareFile(folder, L"good.rom"));
        boxes.push_back(guitest::answerMessageBox(IDYES, 15000));
        boxes.push_back(guitest::answerMessageBox(IDOK, 15000));
    });
    // This returns after the failure box is answered; join then waits for the script thread's
    // records.
    program.command(updateFirmware);
    script.join();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, L"Confirm Firmware Update");
    EXPECT_EQ(boxes[1].text, L"Firmware update failed.");
    EXPECT_TRUE(log->contains("Unable to start the firmware update thread"));
    EXPECT_TRUE(commandsOf(seat).empty());
    EXPECT_FALSE(program.dialog().isBusy());
}

}  // namespace
