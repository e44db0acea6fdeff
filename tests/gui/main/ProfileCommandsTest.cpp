#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/memory/KernelHandle.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/ProfileValues.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/profiles/ProfileFolders.h"
#include "gui/profiles/ProfileRegistry.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/main/ProgramFixture.h"
#include "tests/support/CapturingLogger.h"

namespace {

using maintest::contains;
using maintest::Program;
using Morva::Profile::MorvaProfile_2;
using Source::Profile::SourceProfile_1;

const DWORD f1 = 9;       // "F1 2010-19", with a predefined profile
const DWORD f12020 = 25;  // "F1 2020-22"

void storeText(const std::wstring& name, const std::wstring& text) {
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, name, REG_SZ, text.data(),
                                static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

std::vector<std::wstring> folderEntries(const std::wstring& folder) {
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            entries.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

// The items that name the same thing as name, letter case aside.
std::vector<std::wstring> itemsNaming(std::vector<std::wstring> items, const std::wstring& name) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const std::wstring& item) { return !core::util::sameFileName(item, name); }),
                items.end());
    return items;
}

// The entries of the folder that name the file, letter case aside.
std::vector<std::wstring> entriesNaming(const std::wstring& folder, const std::wstring& file) {
    return itemsNaming(folderEntries(folder), file);
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The whole program on the test prefix's user folders. What a test puts into the folders
// (and what the commands make there) is removed afterwards.
class ProfileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        log = testsupport::CapturingLogger::install();
        ASSERT_TRUE(GUI::createUserProfileFolders());
        sourceFolder = GUI::getUserSourceProfilesFolder();
        seatFolder = GUI::getUserMorvaProfilesFolder();
        for (const std::wstring& folder : {sourceFolder, seatFolder}) {
            for (const std::wstring& entry : folderEntries(folder)) {
                before.insert(folder + entry);
            }
        }
    }
    void TearDown() override {
        program.reset();
        core::util::detail::setLetterCaseMove(nullptr);
        for (const std::wstring& folder : {sourceFolder, seatFolder}) {
            for (const std::wstring& entry : folderEntries(folder)) {
                const std::wstring path = folder + entry;
                if (before.count(path) == 0 && !DeleteFileW(path.c_str())) {
                    RemoveDirectoryW(path.c_str());
                }
            }
        }
    }

    void sourceProfile(const std::wstring& name, int32_t simid, const wchar_t* description = L"mine") {
        SourceProfile_1 profile;
        profile.simid = simid;
        Morva::Profile::copyDescription(description, profile.description);
        ASSERT_TRUE(Source::Profile::writeSourceProfileToFile(sourcePath(name), profile));
    }
    void seatProfile(const std::wstring& name, float overall = 1.0f) {
        MorvaProfile_2 profile;
        profile.overall_gain = overall;
        Morva::Profile::copyDescription(L"my seat", profile.description);
        ASSERT_TRUE(Morva::Profile::writeMorvaProfileToFile(seatPath(name), profile));
    }
    std::wstring sourcePath(const std::wstring& name) const { return sourceFolder + name + L".spr"; }
    std::wstring seatPath(const std::wstring& name) const { return seatFolder + name + L".mpr"; }

    // Starts the program on source id with its profile "# sourceName" (when given) and the
    // seat profile "# seatName" (when given) selected, as a previous run left them.
    void start(DWORD source, const std::wstring& sourceName = L"", const std::wstring& seatName = L"") {
        program.reset(new Program({false, true, true, [&] {
                                       maintest::rememberSource(source);
                                       if (!sourceName.empty()) {
                                           maintest::rememberUserSourceProfile(source, sourceName);
                                       }
                                       if (!seatName.empty()) {
                                           storeText(L"MorvaProfile", L"# " + seatName);
                                       }
                                   }}));
    }

    HWND dialog() { return program->dialog().GetHwnd(); }
    std::wstring selected(int list) { return guitest::windowText(program->control(list)); }
    std::wstring selectedSourceProfile() { return selected(GUI::MainDialog::sourceProfileList); }
    std::wstring selectedSeatProfile() { return selected(GUI::MainDialog::seatProfileList); }
    bool enabled(int id) { return guitest::isEnabled(program->control(id)); }
    // The lines of a profile list that show the user profile, letter case aside.
    std::vector<std::wstring> linesNaming(int list, const std::wstring& name) {
        return itemsNaming(guitest::comboItems(program->control(list)), L"# " + name);
    }
    std::wstring lastSourceLine() {
        const auto lines = program->sourceLines();
        return lines.empty() ? L"" : lines.back();
    }
    std::wstring lastSeatLine() {
        const auto lines = program->seatLines();
        return lines.empty() ? L"" : lines.back();
    }

    // Presses a profile button whose editor or question the script answers.
    void pressWith(int button, const std::function<void()>& answer) {
        guitest::ScriptThread script(answer);
        guitest::clickButton(dialog(), button);
        script.join();
    }
    // Edits the selected source profile: the script works the open editor and closes it.
    void editSource(const std::function<void(HWND editor)>& work) {
        pressWith(GUI::MainDialog::sourceEditButton, [&] {
            const HWND editor = guitest::needWindow(L"Edit Input Profile");
            ASSERT_NE(nullptr, editor);
            work(editor);
        });
    }
    void editSeat(const std::function<void(HWND editor)>& work) {
        pressWith(GUI::MainDialog::seatEditButton, [&] {
            const HWND editor = guitest::needWindow(L"Edit Morva Profile");
            ASSERT_NE(nullptr, editor);
            work(editor);
        });
    }
    static void rename(HWND editor, int nameEdit, const std::wstring& name) {
        guitest::typeInto(editor, GetDlgItem(editor, nameEdit), name);
    }
    // Edits the selected source profile and then the selected seat profile: each takes the
    // name and the description "edited".
    void editBoth(const std::wstring& name) {
        editSource([&](HWND editor) {
            rename(editor, IDC_SOURCE_EDITOR_NAME, name);
            guitest::typeInto(editor, GetDlgItem(editor, IDC_SOURCE_EDITOR_DESCRIPTION), L"edited");
            guitest::clickButton(editor, IDOK);
        });
        editSeat([&](HWND editor) {
            rename(editor, IDC_MORVA_EDITOR_NAME, name);
            guitest::typeInto(editor, GetDlgItem(editor, IDC_MORVA_EDITOR_DESCRIPTION), L"edited");
            guitest::clickButton(editor, IDOK);
        });
    }
    void deleteWith(int button, int answer, guitest::MessageBoxAnswer* asked = nullptr) {
        pressWith(button, [&] {
            guitest::MessageBoxAnswer box = guitest::answerMessageBox(answer);
            if (asked != nullptr) {
                *asked = box;
            }
        });
    }

    testsupport::CapturingLogger* log = nullptr;
    std::wstring sourceFolder;
    std::wstring seatFolder;
    std::set<std::wstring> before;
    std::unique_ptr<Program> program;
};

TEST_F(ProfileCommands, CopyTakesTheFirstFreeNameAndSelectsTheCopy) {
    sourceProfile(L"Race", f1);
    sourceProfile(L"Race Copy", f1);
    sourceProfile(L"Race Copy 2", f1);
    start(f1, L"Race");
    ASSERT_EQ(L"# Race", selectedSourceProfile());

    guitest::clickButton(dialog(), GUI::MainDialog::sourceCopyButton);
    EXPECT_EQ(L"Profile \"Race Copy 3\" created and saved", lastSourceLine());
    EXPECT_TRUE(isFile(sourcePath(L"Race Copy 3")));
    EXPECT_EQ(L"# Race Copy 3", selectedSourceProfile());
    EXPECT_TRUE(enabled(GUI::MainDialog::sourceEditButton));
    EXPECT_TRUE(enabled(GUI::MainDialog::sourceDeleteButton));

    // The predefined seat profile: a user copy beside it.
    ASSERT_EQ(L"  Normal", selectedSeatProfile());
    EXPECT_FALSE(enabled(GUI::MainDialog::seatEditButton));
    guitest::clickButton(dialog(), GUI::MainDialog::seatCopyButton);
    EXPECT_EQ(L"Profile \"Normal Copy\" created and saved", lastSeatLine());
    EXPECT_TRUE(isFile(seatPath(L"Normal Copy")));
    EXPECT_EQ(L"# Normal Copy", selectedSeatProfile());
    EXPECT_TRUE(enabled(GUI::MainDialog::seatEditButton));
    EXPECT_TRUE(enabled(GUI::MainDialog::seatDeleteButton));
}

// Every source ships a predefined profile, so the program's lists are never empty here: the
// name of the copy of nothing (" Copy") is a case of the host tests.
TEST_F(ProfileCommands, CopiesThatCannotBeWritten) {
    // A folder in the way of the first candidate: the copy fails.
    ASSERT_TRUE(CreateDirectoryW(seatPath(L"Normal Copy").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(sourcePath(L"F1 2010-19 Copy").c_str(), nullptr));
    start(f1);
    ASSERT_EQ(L"  F1 2010-19", selectedSourceProfile());
    guitest::clickButton(dialog(), GUI::MainDialog::sourceCopyButton);
    EXPECT_EQ(L"Profile \"F1 2010-19 Copy\" save error!", lastSourceLine());
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnButtonSourceProfileCopy"));
    EXPECT_TRUE(log->contains("Profile save error: F1 2010-19 Copy"));
    EXPECT_EQ(L"  F1 2010-19", selectedSourceProfile());

    guitest::clickButton(dialog(), GUI::MainDialog::seatCopyButton);
    EXPECT_EQ(L"Profile \"Normal Copy\" save error!", lastSeatLine());
    EXPECT_TRUE(log->contains("Profile save error: Normal Copy"));
    EXPECT_EQ(L"  Normal", selectedSeatProfile());
    EXPECT_FALSE(enabled(GUI::MainDialog::seatEditButton));
}

TEST_F(ProfileCommands, EditUnderANewNameRenamesTheFile) {
    sourceProfile(L"Race", f1);
    start(f1, L"Race");
    bool busyWhileOpen = false;
    editSource([&](HWND editor) {
        // The keyboard shortcut does not start a run while the editor is open.
        busyWhileOpen = program->dialog().isBusy();
        rename(editor, IDC_SOURCE_EDITOR_NAME, L"Rally");
        guitest::clickButton(editor, IDOK);
    });
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(program->dialog().isBusy());
    EXPECT_EQ(L"Profile \"Race\" edited and renamed as \"Rally\"", lastSourceLine());
    EXPECT_FALSE(isFile(sourcePath(L"Race")));
    EXPECT_TRUE(isFile(sourcePath(L"Rally")));
    EXPECT_EQ(L"# Rally", selectedSourceProfile());
    EXPECT_EQ((std::vector<std::wstring>{L"  F1 2010-19", L"# Rally"}),
              guitest::comboItems(program->control(GUI::MainDialog::sourceProfileList)));
}

TEST_F(ProfileCommands, EditUnderANewNameWhenTheOldFileCannotBeDeleted) {
    sourceProfile(L"Race", f1);
    start(f1, L"Race");
    // An open handle that shares no deletion keeps the old file in place.
    core::memory::KernelHandle held(
        CreateFileW(sourcePath(L"Race").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    editSource([](HWND editor) {
        rename(editor, IDC_SOURCE_EDITOR_NAME, L"Rally");
        guitest::clickButton(editor, IDOK);
    });
    held.reset();
    const auto lines = program->sourceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(L"Profile \"Race\" edited and saved as \"Rally\"", lines[lines.size() - 2]);
    EXPECT_EQ(L"Profile \"Race\" delete error!", lines.back());
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnButtonSourceProfileEdit"));
    EXPECT_TRUE(log->contains("Profile delete error: Race"));
    EXPECT_TRUE(isFile(sourcePath(L"Race")));
    EXPECT_TRUE(isFile(sourcePath(L"Rally")));
    EXPECT_EQ(L"# Rally", selectedSourceProfile());
}

// A name that differs only in letter case names the same file, in every script as Windows
// compares file names: the one file takes the new letter case, nothing is deleted, and no
// line tells of a new name. Files left beside it by a change that stopped half way are
// passed by.
TEST_F(ProfileCommands, EditOfOnlyTheLetterCaseRenamesTheFile) {
    const struct {
        const wchar_t* oldName;
        const wchar_t* newName;
    } cases[] = {{L"Race", L"RACE"}, {L"\u00f6lprofil", L"\u00d6lprofil"}};
    for (const auto& names : cases) {
        const std::wstring oldName = names.oldName;
        const std::wstring newName = names.newName;
        SCOPED_TRACE(core::util::wstringToUTF8(newName));
        sourceProfile(oldName, f1);
        seatProfile(oldName);
        const std::wstring staleFiles[] = {sourcePath(newName) + L".case", seatPath(newName) + L".case"};
        for (const std::wstring& stale : staleFiles) {
            ASSERT_EQ(core::util::FileWriteResult::ok, core::util::replaceFileContents(stale, "stale"));
        }
        start(f1, oldName, oldName);
        ASSERT_EQ(L"# " + oldName, selectedSourceProfile());
        ASSERT_EQ(L"# " + oldName, selectedSeatProfile());
        const size_t sourceLines = program->sourceLines().size();

        // The editor just closes: a question fails the test.
        const auto renameWithoutQuestion = [&](HWND editor, int nameEdit, int descriptionEdit) {
            rename(editor, nameEdit, newName);
            guitest::typeInto(editor, GetDlgItem(editor, descriptionEdit), L"edited");
            guitest::postClick(editor, IDOK);
            guitest::noWindowUntil(
                "the editor to close", [&] { return !IsWindow(editor); }, editor);
        };
        editSource(
            [&](HWND editor) { renameWithoutQuestion(editor, IDC_SOURCE_EDITOR_NAME, IDC_SOURCE_EDITOR_DESCRIPTION); });
        editSeat(
            [&](HWND editor) { renameWithoutQuestion(editor, IDC_MORVA_EDITOR_NAME, IDC_MORVA_EDITOR_DESCRIPTION); });

        EXPECT_EQ(std::vector<std::wstring>{newName + L".spr"}, entriesNaming(sourceFolder, newName + L".spr"));
        EXPECT_EQ(std::vector<std::wstring>{newName + L".mpr"}, entriesNaming(seatFolder, newName + L".mpr"));
        SourceProfile_1 savedSource;
        ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(sourcePath(newName), savedSource));
        EXPECT_STREQ(L"edited", savedSource.description);
        MorvaProfile_2 savedSeat;
        ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(seatPath(newName), savedSeat));
        EXPECT_STREQ(L"edited", savedSeat.description);
        EXPECT_EQ(sourceLines, program->sourceLines().size());
        EXPECT_EQ(L"Profile \"" + newName + L"\" edited and saved", lastSeatLine());
        EXPECT_EQ(L"# " + newName, selectedSourceProfile());
        EXPECT_EQ(L"# " + newName, selectedSeatProfile());
        EXPECT_EQ(std::vector<std::wstring>{L"# " + newName}, linesNaming(GUI::MainDialog::sourceProfileList, newName));
        EXPECT_EQ(std::vector<std::wstring>{L"# " + newName}, linesNaming(GUI::MainDialog::seatProfileList, newName));
        EXPECT_STREQ(L"edited", program->dialog().getSourceProfile().description);
        EXPECT_STREQ(L"edited", program->dialog().getMorvaProfile().description);
        EXPECT_FALSE(log->contains("Profile not found"));
        EXPECT_FALSE(log->contains("Profile delete error"));
        EXPECT_FALSE(log->contains("Profile rename error"));
        for (const std::wstring& stale : staleFiles) {
            std::string contents;
            EXPECT_TRUE(core::util::readFileContents(stale, contents) && contents == "stale")
                << core::util::wstringToUTF8(stale);
        }

        // The next start reads the folders: the new letter case again, chosen by the name
        // remembered before the edit.
        program.reset();
        start(f1, oldName, oldName);
        EXPECT_EQ(L"# " + newName, selectedSourceProfile());
        EXPECT_EQ(L"# " + newName, selectedSeatProfile());
        EXPECT_EQ(std::vector<std::wstring>{L"# " + newName}, linesNaming(GUI::MainDialog::sourceProfileList, newName));
        EXPECT_EQ(std::vector<std::wstring>{L"# " + newName}, linesNaming(GUI::MainDialog::seatProfileList, newName));
        EXPECT_STREQ(L"edited", program->dialog().getSourceProfile().description);
        program.reset();
    }
}

// A folder that gives the file its old name back (as Windows gives a name coming in the long
// name that left shortly before) keeps the profile under that name: the edit is saved there,
// and both lists and the seat's line go on with the name the folder stores.
TEST_F(ProfileCommands, ALetterCaseThatCannotBeGivenKeepsTheOldName) {
    sourceProfile(L"Race", f1);
    seatProfile(L"Race");
    core::util::detail::setLetterCaseMove([this](const std::wstring& from, const std::wstring& to) {
        const std::wstring target = to == sourcePath(L"RACE") ? sourcePath(L"Race")
                                    : to == seatPath(L"RACE") ? seatPath(L"Race")
                                                              : to;
        return core::util::detail::moveFile(from, target);
    });
    start(f1, L"Race", L"Race");
    const size_t sourceLines = program->sourceLines().size();
    editBoth(L"RACE");

    EXPECT_TRUE(log->contains("GUI::MainDialog::OnButtonSourceProfileEdit"));
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnButtonMorvaProfileEdit"));
    EXPECT_TRUE(log->contains("Profile rename error: Race as RACE"));
    EXPECT_FALSE(log->contains("the file is"));
    EXPECT_EQ(std::vector<std::wstring>{L"Race.spr"}, entriesNaming(sourceFolder, L"Race.spr"));
    EXPECT_EQ(std::vector<std::wstring>{L"Race.mpr"}, entriesNaming(seatFolder, L"Race.mpr"));
    SourceProfile_1 savedSource;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(sourcePath(L"Race"), savedSource));
    EXPECT_STREQ(L"edited", savedSource.description);
    EXPECT_EQ(sourceLines, program->sourceLines().size());
    EXPECT_EQ(L"Profile \"Race\" edited and saved", lastSeatLine());
    EXPECT_EQ(L"# Race", selectedSourceProfile());
    EXPECT_EQ(L"# Race", selectedSeatProfile());
    EXPECT_EQ(std::vector<std::wstring>{L"# Race"}, linesNaming(GUI::MainDialog::sourceProfileList, L"Race"));
    EXPECT_EQ(std::vector<std::wstring>{L"# Race"}, linesNaming(GUI::MainDialog::seatProfileList, L"Race"));
    EXPECT_STREQ(L"edited", program->dialog().getSourceProfile().description);
    EXPECT_STREQ(L"edited", program->dialog().getMorvaProfile().description);
}

// A file that can take neither the new name nor its old one back stays under the name it
// went aside to, which no list shows: the warning gives its whole path.
TEST_F(ProfileCommands, AProfileLeftAsideIsNamedInTheWarning) {
    sourceProfile(L"Race", f1);
    seatProfile(L"Race");
    core::util::detail::setLetterCaseMove([this](const std::wstring& from, const std::wstring& to) {
        for (const std::wstring& refused :
             {sourcePath(L"RACE"), sourcePath(L"Race"), seatPath(L"RACE"), seatPath(L"Race")}) {
            if (to == refused) {
                return false;
            }
        }
        return core::util::detail::moveFile(from, to);
    });
    start(f1, L"Race", L"Race");
    editBoth(L"RACE");

    for (const std::wstring& left : {sourcePath(L"RACE") + L".case", seatPath(L"RACE") + L".case"}) {
        EXPECT_TRUE(log->contains("Profile rename error: Race as RACE, the file is " + core::util::wstringToUTF8(left)))
            << core::util::wstringToUTF8(left);
        EXPECT_TRUE(isFile(left)) << core::util::wstringToUTF8(left);
    }
    SourceProfile_1 savedSource;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(sourcePath(L"RACE") + L".case", savedSource));
    EXPECT_STREQ(L"edited", savedSource.description);
}

TEST_F(ProfileCommands, ADamagedUserProfileFallsBackToAPredefinedOne) {
    // The seat list does not open its files: a damaged one is chosen at start-up.
    ASSERT_TRUE(core::util::replaceFileContents(seatPath(L"Broken"), "not a profile") == core::util::FileWriteResult::ok);
    sourceProfile(L"Race", f1, L"mine");
    start(f1, L"Race", L"Broken");
    EXPECT_TRUE(maintest::contains(program->seatLines(), L"Profile \"Broken\" load error!"));
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnComboMorvaProfile"));
    EXPECT_TRUE(log->contains("Profile load error: Broken"));
    EXPECT_EQ(L"  Normal", selectedSeatProfile());
    MorvaProfile_2 normal;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(GUI::getMorvaProfilePath(L"Normal", true), normal));
    EXPECT_STREQ(normal.description, program->dialog().getMorvaProfile().description);

    // The source list reads its files once: this one is damaged after that, then chosen.
    ASSERT_EQ(L"# Race", selectedSourceProfile());
    ASSERT_TRUE(core::util::replaceFileContents(sourcePath(L"Race"), "not a profile") ==
                core::util::FileWriteResult::ok);
    const HWND list = program->control(GUI::MainDialog::sourceProfileList);
    const auto lines = guitest::comboItems(list);
    guitest::selectComboLine(list, static_cast<int>(std::find(lines.begin(), lines.end(), L"# Race") - lines.begin()));
    EXPECT_EQ(L"Profile \"Race\" load error!", lastSourceLine());
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnComboSourceProfile"));
    EXPECT_TRUE(log->contains("Profile load error: Race"));
    EXPECT_EQ(L"  F1 2010-19", selectedSourceProfile());
    SourceProfile_1 predefined;
    ASSERT_TRUE(
        Source::Profile::readSourceProfileFromFile(GUI::getSourceProfilePath(L"F1 2010-19", true), predefined));
    EXPECT_STREQ(predefined.description, program->dialog().getSourceProfile().description);
    EXPECT_EQ(lines, guitest::comboItems(list));
}

TEST_F(ProfileCommands, AFolderNamedLikeTheProfileIsNotFound) {
    sourceProfile(L"Race", f1, L"mine");
    seatProfile(L"Mine");
    start(f1, L"Race", L"Mine");
    for (const std::wstring& path : {sourcePath(L"Race"), seatPath(L"Mine")}) {
        ASSERT_TRUE(DeleteFileW(path.c_str()));
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    }
    for (int id : {GUI::MainDialog::sourceProfileList, GUI::MainDialog::seatProfileList}) {
        const HWND list = program->control(id);
        guitest::selectComboLine(list, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
    }
    EXPECT_EQ(L"Profile \"Race\" not found!", lastSourceLine());
    EXPECT_EQ(L"Profile \"Mine\" not found!", lastSeatLine());
    EXPECT_FALSE(log->contains("Profile load error"));
    EXPECT_EQ(L"# Race", selectedSourceProfile());
    EXPECT_EQ(L"# Mine", selectedSeatProfile());
    EXPECT_STREQ(L"mine", program->dialog().getSourceProfile().description);
    EXPECT_STREQ(L"my seat", program->dialog().getMorvaProfile().description);
}

TEST_F(ProfileCommands, EditThatChangesTheSourceMovesTheEntry) {
    sourceProfile(L"Race", f1);
    start(f1, L"Race");
    editSource([](HWND editor) {
        const HWND combo = GetDlgItem(editor, IDC_SOURCE_EDITOR_SOURCE);
        const auto names = guitest::comboItems(combo);
        guitest::selectComboLine(
            combo, static_cast<int>(std::find(names.begin(), names.end(), L"F1 2020-22") - names.begin()));
        guitest::clickButton(editor, IDOK);
    });
    EXPECT_EQ(L"F1 2020-22", selected(GUI::MainDialog::sourceList));
    EXPECT_EQ(L"# Race", selectedSourceProfile());
    EXPECT_EQ(static_cast<int32_t>(f12020), program->dialog().getSourceProfile().simid);
    SourceProfile_1 saved;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(sourcePath(L"Race"), saved));
    EXPECT_EQ(static_cast<int32_t>(f12020), saved.simid);
    // Gone from the old source's list.
    guitest::selectComboLine(program->control(GUI::MainDialog::sourceList), [&] {
        const auto names = guitest::comboItems(program->control(GUI::MainDialog::sourceList));
        return static_cast<int>(std::find(names.begin(), names.end(), L"F1 2010-19") - names.begin());
    }());
    EXPECT_EQ((std::vector<std::wstring>{L"  F1 2010-19"}),
              guitest::comboItems(program->control(GUI::MainDialog::sourceProfileList)));
}

TEST_F(ProfileCommands, AFailedWriteChangesNothing) {
    sourceProfile(L"Race", f1, L"before");
    ASSERT_TRUE(CreateDirectoryW(sourcePath(L"Blocked").c_str(), nullptr));
    start(f1, L"Race");
    editSource([](HWND editor) {
        rename(editor, IDC_SOURCE_EDITOR_NAME, L"Blocked");
        guitest::typeInto(editor, GetDlgItem(editor, IDC_SOURCE_EDITOR_DESCRIPTION), L"after");
        guitest::clickButton(editor, IDOK);
    });
    EXPECT_EQ(L"Profile \"Blocked\" save error", lastSourceLine());
    EXPECT_TRUE(log->contains("Profile save error: Blocked"));
    EXPECT_EQ(L"# Race", selectedSourceProfile());
    EXPECT_STREQ(L"before", program->dialog().getSourceProfile().description);
    SourceProfile_1 kept;
    ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(sourcePath(L"Race"), kept));
    EXPECT_STREQ(L"before", kept.description);
}

TEST_F(ProfileCommands, SeatEditSavesAndAnUnchangedEditWritesNothing) {
    seatProfile(L"Mine", 1.0f);
    start(f1, L"", L"Mine");
    ASSERT_EQ(L"# Mine", selectedSeatProfile());
    const size_t lines = program->seatLines().size();
    editSeat([](HWND editor) { guitest::clickButton(editor, IDOK); });
    EXPECT_EQ(lines, program->seatLines().size());

    editSeat([](HWND editor) {
        guitest::moveTrackbar(GetDlgItem(editor, IDC_MORVA_EDITOR_OVERALL), 15);
        guitest::clickButton(editor, IDOK);
    });
    EXPECT_EQ(L"Profile \"Mine\" edited and saved", lastSeatLine());
    EXPECT_FLOAT_EQ(1.5f, program->dialog().getMorvaProfile().overall_gain);
    MorvaProfile_2 saved;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(seatPath(L"Mine"), saved));
    EXPECT_FLOAT_EQ(1.5f, saved.overall_gain);

    editSeat([](HWND editor) {
        rename(editor, IDC_MORVA_EDITOR_NAME, L"Yours");
        guitest::clickButton(editor, IDOK);
    });
    EXPECT_EQ(L"Profile \"Mine\" edited and renamed as \"Yours\"", lastSeatLine());
    EXPECT_FALSE(isFile(seatPath(L"Mine")));
    EXPECT_EQ(L"# Yours", selectedSeatProfile());
}

TEST_F(ProfileCommands, DeleteAsksThenSelectsTheNextEntryOrNormal) {
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        sourceProfile(name, f1);
    }
    seatProfile(L"Mine");
    start(f1, L"B", L"Mine");
    ASSERT_EQ(L"# B", selectedSourceProfile());

    guitest::MessageBoxAnswer asked;
    deleteWith(GUI::MainDialog::sourceDeleteButton, IDNO, &asked);
    EXPECT_EQ(L"Do you really want to delete this profile?", asked.text);
    EXPECT_EQ(L"", asked.caption);
    EXPECT_TRUE(asked.hasYes && asked.hasNo);
    EXPECT_TRUE(isFile(sourcePath(L"B")));
    EXPECT_EQ(L"# B", selectedSourceProfile());

    deleteWith(GUI::MainDialog::sourceDeleteButton, IDYES);
    EXPECT_EQ(L"Profile \"B\" deleted", lastSourceLine());
    EXPECT_FALSE(isFile(sourcePath(L"B")));
    EXPECT_EQ(L"# C", selectedSourceProfile());
    EXPECT_EQ((std::vector<std::wstring>{L"# A", L"# C", L"  F1 2010-19"}),
              guitest::comboItems(program->control(GUI::MainDialog::sourceProfileList)));

    deleteWith(GUI::MainDialog::seatDeleteButton, IDYES, &asked);
    EXPECT_EQ(L"Do you really want to delete this profile?", asked.text);
    EXPECT_EQ(L"Profile \"Mine\" deleted", lastSeatLine());
    EXPECT_FALSE(isFile(seatPath(L"Mine")));
    EXPECT_EQ(L"  Normal", selectedSeatProfile());
    EXPECT_FALSE(enabled(GUI::MainDialog::seatDeleteButton));
}

TEST_F(ProfileCommands, DeleteOfAFileRemovedOutsideTheProgram) {
    sourceProfile(L"A", f1);
    sourceProfile(L"B", f1);
    seatProfile(L"Mine");
    start(f1, L"B", L"Mine");
    ASSERT_TRUE(DeleteFileW(sourcePath(L"B").c_str()));
    ASSERT_TRUE(DeleteFileW(seatPath(L"Mine").c_str()));
    deleteWith(GUI::MainDialog::sourceDeleteButton, IDYES);
    EXPECT_EQ(L"Profile \"B\" not found!", lastSourceLine());
    EXPECT_TRUE(log->contains("GUI::MainDialog::OnButtonSourceProfileDelete"));
    EXPECT_TRUE(log->contains("Profile not found: B"));
    EXPECT_EQ(L"# B", selectedSourceProfile());
    deleteWith(GUI::MainDialog::seatDeleteButton, IDYES);
    EXPECT_EQ(L"Profile \"Mine\" not found!", lastSeatLine());
    EXPECT_EQ(L"# Mine", selectedSeatProfile());
}

TEST_F(ProfileCommands, EditAndDeleteLeavePredefinedProfilesAlone) {
    start(f1);
    ASSERT_EQ(L"  F1 2010-19", selectedSourceProfile());
    ASSERT_EQ(L"  Normal", selectedSeatProfile());
    const size_t lines = program->sourceLines().size() + program->seatLines().size();
    // The handlers themselves refuse, whatever the buttons' state: a question or an editor
    // that shows up anyway fails the test and is closed with No or Cancel.
    guitest::runScripted([] {},
                         [&] {
                             program->dialog().OnButtonSourceProfileDelete();
                             program->dialog().OnButtonMorvaProfileDelete();
                             program->dialog().OnButtonSourceProfileEdit();
                             program->dialog().OnButtonMorvaProfileEdit();
                         });
    EXPECT_EQ(lines, program->sourceLines().size() + program->seatLines().size());
    EXPECT_TRUE(isFile(GUI::getSourceProfilePath(L"F1 2010-19", true)));
    EXPECT_TRUE(isFile(GUI::getMorvaProfilePath(L"Normal", true)));
}

}  // namespace
