/*
 * Checks that importProfileFiles copies chosen files into the source or morva user folder by
 * extension and returns how many were copied. Message boxes it raises are answered by a script
 * thread that runs beside the call. Covers invalid and missing files, replacement of an existing
 * profile, a failed replacement, upper-case extensions, a file already in its place and paths
 * longer than MAX_PATH. splitOpenFileResult must turn the double-null-terminated buffer of an
 * open-file dialog into full paths.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "core/memory/KernelHandle.h"
#include "core/util/FileUtil.h"
#include "gui/profiles/ProfileImport.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/support/TempFolder.h"

namespace {

// Widens each byte to one wide character, which gives the right text only for ASCII input such as
// the temporary path.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

void writeFile(const std::wstring& path, const std::string& content) {
    // Binary mode writes the bytes exactly, so readFile can compare them unchanged.
    std::ofstream out(path.c_str(), std::ios::binary);
    out << content;
}

std::string readFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::wstring& path) {
    // Counts both files and folders as existing, because it only checks that attributes can be
    // read.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Chosen files in one folder, user folders in another.
class Import : public ::testing::Test {
protected:
    // Creates the chosen folder and both user folders under the temporary folder. Each path ends
    // in a backslash, because names are appended to them directly.
    void SetUp() override {
        chosen = wide(temp.path()) + L"\\chosen\\";
        sourceFolder = wide(temp.path()) + L"\\UserSourceProfiles\\";
        morvaFolder = wide(temp.path()) + L"\\UserMorvaProfiles\\";
        ::CreateDirectoryW(chosen.c_str(), nullptr);
        ::CreateDirectoryW(sourceFolder.c_str(), nullptr);
        ::CreateDirectoryW(morvaFolder.c_str(), nullptr);
    }
    // Turns bare names into paths in the chosen folder and imports them with no owner window.
    int import(const std::vector<std::wstring>& names) {
        std::vector<std::wstring> paths;
        for (const std::wstring& name : names) {
            paths.push_back(chosen + name);
        }
        return GUI::importProfileFiles(nullptr, paths, sourceFolder, morvaFolder);
    }

    testsupport::TempFolder temp;
    std::wstring chosen;
    std::wstring sourceFolder;
    std::wstring morvaFolder;
};

TEST_F(Import, TwoValidFilesAndOneInvalidWithItsMessage) {
    writeFile(chosen + L"Race.spr", "source");
    writeFile(chosen + L"notes.txt", "text");
    writeFile(chosen + L"Soft.mpr", "seat");
    guitest::MessageBoxAnswer answer;
    guitest::ScriptThread script([&] { answer = guitest::answerMessageBox(IDOK); });
    // Only Race.spr and Soft.mpr count, giving 2. The text file has no profile extension, and
    // vanished.spr was never written.
    EXPECT_EQ(import({L"Race.spr", L"notes.txt", L"Soft.mpr", L"vanished.spr"}), 2);
    script.join();
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.text, L"This file is not a valid profile: notes.txt");
    EXPECT_EQ(answer.caption, L"");
    EXPECT_EQ(readFile(sourceFolder + L"Race.spr"), "source");
    EXPECT_EQ(readFile(morvaFolder + L"Soft.mpr"), "seat");
    EXPECT_FALSE(exists(sourceFolder + L"notes.txt"));
}

TEST_F(Import, AnExistingFileIsReplacedOnlyOnYes) {
    writeFile(chosen + L"Race.spr", "new");
    writeFile(sourceFolder + L"Race.spr", "old");
    // IDNO runs first, so the old content is still in place when IDYES asks again and replaces it.
    for (int button : {IDNO, IDYES}) {
        guitest::MessageBoxAnswer answer;
        guitest::ScriptThread script([&] { answer = guitest::answerMessageBox(button); });
        int imported = import({L"Race.spr"});
        script.join();
        ASSERT_TRUE(answer.found);
        EXPECT_EQ(answer.text, L"This profile already exits: \nRace.spr\n\nDo you want to replace it ?");
        EXPECT_TRUE(answer.hasYes && answer.hasNo);
        // Only the Yes answer counts the file as imported.
        EXPECT_EQ(imported, button == IDYES ? 1 : 0);
        EXPECT_EQ(readFile(sourceFolder + L"Race.spr"), button == IDYES ? "new" : "old");
    }
}

TEST_F(Import, AFailedReplacementIsNotCounted) {
    writeFile(chosen + L"Race.spr", "new");
    writeFile(sourceFolder + L"Race.spr", "old");
    std::wstring target = sourceFolder + L"Race.spr";
    // Held open without sharing, the file cannot be replaced.
    core::memory::KernelHandle held(
        ::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    guitest::ScriptThread script([&] { guitest::answerMessageBox(IDYES); });
    // Even after Yes, a copy over the locked file fails and is not counted.
    EXPECT_EQ(import({L"Race.spr"}), 0);
    script.join();
    // The handle is closed before reading, since share mode 0 would also refuse the read.
    held.reset();
    EXPECT_EQ(readFile(target), "old");
}

TEST_F(Import, UpperCaseExtensionEndsUpListed) {
    writeFile(chosen + L"Rally.SPR", "source");
    writeFile(chosen + L"Hard.MpR", "seat");
    int imported = 0;
    guitest::runScripted([] {}, [&] { imported = import({L"Rally.SPR", L"Hard.MpR"}); });
    EXPECT_EQ(imported, 2);
    std::vector<std::wstring> files, folders;
    core::util::listFilesWithExtensions(files, folders, {L"spr"}, sourceFolder);
    // The copied file takes a lower-case extension: Rally.SPR becomes Rally.spr, so a listing by
    // "spr" finds it.
    EXPECT_EQ(files, std::vector<std::wstring>{L"Rally.spr"});
    core::util::listFilesWithExtensions(files, folders, {L"mpr"}, morvaFolder);
    EXPECT_EQ(files, std::vector<std::wstring>{L"Hard.mpr"});
}

TEST_F(Import, AFileOfTheUserFolderItselfIsLeftAlone) {
    writeFile(sourceFolder + L"Mine.spr", "mine");
    // The same file named with forward slashes must still be recognised as the file already in the
    // user folder.
    std::wstring slashed = sourceFolder + L"Mine.spr";
    for (wchar_t& c : slashed) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    std::vector<std::wstring> paths{sourceFolder + L"Mine.spr", slashed};
    int imported = -1;
    guitest::runScripted([] {}, [&] { imported = GUI::importProfileFiles(nullptr, paths, sourceFolder, morvaFolder); });
    // Neither path counts, and the file is not overwritten by itself.
    EXPECT_EQ(imported, 0);
    EXPECT_EQ(readFile(sourceFolder + L"Mine.spr"), "mine");
}

// Paths longer than MAX_PATH: two different files are no "file already in place".
TEST_F(Import, LongPathsOfTwoFilesAreTwoFiles) {
    // 230 characters plus ".mpr" pushes both the chosen path and the target path past MAX_PATH.
    const std::wstring name = std::wstring(230, L'n') + L".mpr";
    ASSERT_GT((chosen + name).size(), static_cast<size_t>(MAX_PATH));
    ASSERT_GT((morvaFolder + name).size(), static_cast<size_t>(MAX_PATH));
    writeFile(chosen + name, "long");
    ASSERT_EQ(readFile(chosen + name), "long");
    EXPECT_EQ(import({name}), 1);
    EXPECT_EQ(readFile(morvaFolder + name), "long");
    ::DeleteFileW((morvaFolder + name).c_str());
    ::DeleteFileW((chosen + name).c_str());
}

TEST(ImportDialogResult, SplitsOneOrManyFiles) {
    const wchar_t one[] = L"C:\\p\\a.spr\0\0";
    // With one file, the buffer holds a single full path followed by an empty string.
    EXPECT_EQ(GUI::splitOpenFileResult(one, sizeof(one) / sizeof(wchar_t)), std::vector<std::wstring>{L"C:\\p\\a.spr"});
    // With several files, the first string is the folder and each later one a name joined to it
    // with a backslash. Reading stops at the first empty string, so "junk" after it is ignored.
    const wchar_t many[] = L"C:\\p\0a.spr\0b.mpr\0\0junk\0";
    EXPECT_EQ(GUI::splitOpenFileResult(many, sizeof(many) / sizeof(wchar_t)),
              (std::vector<std::wstring>{L"C:\\p\\a.spr", L"C:\\p\\b.mpr"}));
    const wchar_t none[] = L"\0\0";
    EXPECT_TRUE(GUI::splitOpenFileResult(none, 2).empty());
}

}  // namespace
