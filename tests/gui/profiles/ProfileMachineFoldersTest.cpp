/*
 * Runs the no-argument forms of the profile functions against the machine's real folders. Without
 * an argument, the user profile folders sit under the all-users documents folder. importProfiles
 * shows an open-file dialog titled "Choose Profiles to import", copies the chosen files and
 * reports success in a message box; a script thread drives both windows in that order. Files made
 * here carry the process id in their names and are deleted afterwards, so they do not clash with
 * other runs or profiles.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "core/util/FileUtil.h"
#include "gui/profiles/ProfileFolders.h"
#include "gui/profiles/ProfileImport.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/profiles/FolderChecks.h"
#include "tests/support/TempFolder.h"

namespace {

using listtest::isFolder;
using listtest::wide;

TEST(MachineProfileFolders, UserFoldersLiveInTheAllUsersDocuments) {
    // Creating the folders first makes the isFolder checks independent of earlier runs.
    ASSERT_TRUE(GUI::createUserProfileFolders());
    std::wstring documents = core::util::getCommonDocumentsFolder();
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(GUI::getUserSourceProfilesFolder(), documents + L"Pelto Systems\\Morva Manager\\UserSourceProfiles\\");
    EXPECT_TRUE(isFolder(GUI::getUserSourceProfilesFolder()));
    EXPECT_TRUE(isFolder(GUI::getUserMorvaProfilesFolder()));
}

TEST(MachineProfileFolders, ImportCommandCopiesTheChosenFilesAndSaysSo) {
    ASSERT_TRUE(GUI::createUserProfileFolders());
    testsupport::TempFolder temp;
    std::wstring chosen = wide(temp.path()) + L"\\";
    std::wstring unique = std::to_wstring(::GetCurrentProcessId());
    std::wstring source = L"Imported" + unique + L".spr";
    std::wstring seat = L"Imported" + unique + L".mpr";
    // The streams are temporaries, so each file is flushed and closed before the import reads it.
    std::ofstream((chosen + source).c_str()) << "s";
    std::ofstream((chosen + seat).c_str()) << "m";

    bool answered = false;
    guitest::MessageBoxAnswer done;
    // The dialog appears first and the success box second, so the script answers them in that
    // order on one thread.
    guitest::ScriptThread script([&] {
        answered = guitest::answerOpenFileDialog(L"Choose Profiles to import", chosen, {source, seat});
        done = guitest::answerMessageBox(IDOK);
    });
    int imported = GUI::importProfiles(nullptr);
    script.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(done.text, L"Profile(s) successfully imported");
    std::wstring copiedSource = GUI::getUserSourceProfilesFolder() + source;
    std::wstring copiedSeat = GUI::getUserMorvaProfilesFolder() + seat;
    EXPECT_NE(::GetFileAttributesW(copiedSource.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(copiedSeat.c_str()), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileW(copiedSource.c_str());
    ::DeleteFileW(copiedSeat.c_str());
}

TEST(MachineProfileFolders, CancelledImportSaysNothing) {
    int imported = -1;
    // Answering the dialog with no files cancels it. Nothing is imported and no further box is
    // expected.
    guitest::runScripted([] { guitest::answerOpenFileDialog(L"Choose Profiles to import", L"", {}); },
                         [&] { imported = GUI::importProfiles(nullptr); });
    EXPECT_EQ(imported, 0);
}

}  // namespace
