#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/util/StringConversion.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/editors/EditMorvaProfileDialog.h"
#include "gui/editors/EditSourceProfileDialog.h"
#include "gui/profiles/ProfileFolders.h"
#include "resources/manager/ResourceIds.h"
#include "tests/engine/firmware/RomBuilder.h"
#include "tests/engine/seat/EmulatedSeat.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/Screenshot.h"
#include "tests/gui/main/FirmwareUpdateDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using maintest::Program;

// Pictures of the main window at rest and during a virtual run, and of the forces window
// during that run, for the README.
TEST(MainProgramScreenshots, RestRunAndForces) {
    guitest::GdiPlusSession gdiplus;
    const std::wstring folder = guitest::screenshotFolder();
    // A simulator whose source and predefined profile ship with the program.
    Program program({false, true, true, [] { maintest::rememberSource(9); }});  // "F1 2010-19"
    const auto painted = [](HWND window) {
        SetForegroundWindow(window);
        EXPECT_TRUE(guitest::settle());
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    painted(program.frame());
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitRunning());
    // The set-up's lines and those of the first connecting pass.
    EXPECT_TRUE(guitest::pumpUntil([&] { return program.seatLines().size() >= 5; }, 10000));
    painted(program.frame());
    EXPECT_TRUE(guitest::saveWindowPng(program.frame(), folder + L"main-window-running.png"));

    program.command(ID_VIEW_FORCES);
    const HWND forces = program.dialog().getForcesWindow()->GetHwnd();
    // The steady source's 0.5 G to the right, once the smoothed extreme has come near it
    // (the profile's gains take a little off).
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return _wtoi(guitest::windowText(GetDlgItem(forces, IDC_FORCES_TRAJECTORY_RIGHT)).c_str()) >= 40; },
        20000));
    painted(forces);
    EXPECT_TRUE(guitest::saveWindowPng(forces, folder + L"forces-window.png"));

    guitest::clickButton(program.dialog().GetHwnd(), GUI::MainDialog::startButton);
    ASSERT_TRUE(program.waitStopped());
}

// The firmware update dialog half-way through programming: the emulated seat holds back
// its answer to the third of four lines while the picture is taken.
TEST(MainProgramScreenshots, FirmwareUpdate) {
    guitest::GdiPlusSession gdiplus;
    const std::wstring folder = guitest::screenshotFolder();
    testsupport::EmulatedSeat seat;
    seat.install();
    seat.setMode(1);
    seat.setVersions({1, 0, 0}, {2, 0, 3});
    testsupport::TempFolder temp;
    romtest::RomBuilder rom;
    rom.version(2, 1, 0);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::vector<std::uint8_t> data(56, static_cast<std::uint8_t>(i));
        rom.line(0x1000 + 56 * i, data, testsupport::EmulatedSeat::lineChecksum(0x1000 + 56 * i, data));
    }
    romtest::writeFile(temp.file("seat-2.1.0.rom"), rom.bytes());
    Program program;
    // The connect's device info, the erase and two lines are answered; then the seat waits.
    seat.holdRepliesAfter(4);
    bool saved = false;
    guitest::ScriptThread script([&] {
        ASSERT_TRUE(maintest::chooseFirmwareFile(core::util::utf8ToWString(temp.path()) + L"\\", L"seat-2.1.0.rom"));
        guitest::answerMessageBox(IDYES, 15000);
        maintest::watchFirmwareUpdate([&](HWND dialog, int position) {
            // 5 + 90% of (25 + 75% of two lines out of four).
            if (position == 60 && !saved) {
                saved = guitest::saveWindowPng(dialog, folder + L"firmware-update.png");
                seat.releaseReplies();
            }
        });
        seat.releaseReplies();
        guitest::answerMessageBox(IDOK, 15000);
    });
    program.command(ID_UPDATE_FIRMWARE);
    script.join();
    EXPECT_TRUE(saved);
    seat.uninstall();
}

// Pictures of the two profile editors on shipped profiles, of the advanced dialog with a
// quick fill applied to its lateral equalizer, and of the quick fill, for the README.
TEST(MainProgramScreenshots, ProfileEditors) {
    guitest::GdiPlusSession gdiplus;
    const std::wstring folder = guitest::screenshotFolder();
    Source::Profile::SourceProfile_1 source;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(GUI::getSourceProfilePath(L"F1 2010-19", true), source));
    GUI::EditSourceProfileDialog sourceEditor(L"F1 2010-19", source);
    guitest::ScriptThread sourceScript([&] {
        const HWND editor = guitest::needWindow(L"Edit Input Profile");
        if (editor == nullptr) {
            return;
        }
        EXPECT_TRUE(guitest::saveWindowPng(editor, folder + L"source-profile-editor.png"));
        guitest::postClick(editor, IDC_SOURCE_EDITOR_TRAJECTORY_MORE);
        const HWND advanced = guitest::needWindow(L"Amplitude and Frequency Adjustments Translations");
        if (advanced == nullptr) {
            return;
        }
        guitest::postClick(advanced, IDC_ADVANCED_LATERAL_QUICK_FILL);
        const HWND fill = guitest::needWindow(L"Equalizer Quick Fill");
        if (fill == nullptr) {
            return;
        }
        guitest::typeInto(fill, GetDlgItem(fill, IDC_QUICK_FILL_LEFT_SLOPE), L"1");
        guitest::focusControl(fill, GetDlgItem(fill, IDOK));
        EXPECT_TRUE(guitest::saveWindowPng(fill, folder + L"equalizer-quick-fill.png"));
        guitest::clickButton(fill, IDOK);
        guitest::waitForWindowGone(fill);
        EXPECT_TRUE(guitest::saveWindowPng(advanced, folder + L"advanced-dialog.png"));
        guitest::clickButton(advanced, IDCANCEL);
        guitest::waitForWindowGone(advanced);
        guitest::clickButton(editor, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sourceEditor.DoModal());
    sourceScript.join();

    Morva::Profile::MorvaProfile_2 seat;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(GUI::getMorvaProfilePath(L"Normal", true), seat));
    GUI::EditMorvaProfileDialog seatEditor(L"Normal", seat);
    guitest::ScriptThread seatScript([&] {
        if (const HWND editor = guitest::needWindow(L"Edit Morva Profile")) {
            EXPECT_TRUE(guitest::saveWindowPng(editor, folder + L"seat-profile-editor.png"));
            guitest::clickButton(editor, IDCANCEL);
        }
    });
    EXPECT_EQ(IDCANCEL, seatEditor.DoModal());
    seatScript.join();
}

}  // namespace
