/*
 * Checks the profile-folder functions against a temporary documents folder.
 * createUserProfileFolders must build the nested chain of folders under it and fail when a plain
 * file stands where any folder of the chain belongs. The folder getters must return paths that end
 * in a backslash. The path builders must put a profile name, with its extension, either beside the
 * executable or in the user folders, as their flag chooses.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "core/memory/KernelHandle.h"
#include "gui/profiles/ProfileFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/gui/profiles/FolderChecks.h"
#include "tests/support/TempFolder.h"

namespace {

using listtest::isFolder;
using listtest::wide;

TEST(ProfileFolders, CreatesTheWholeChainUnderTheDocumentsFolder) {
    testsupport::TempFolder temp;
    // The documents folder is passed with its trailing backslash because the functions append the
    // subfolder names to it directly.
    std::wstring documents = wide(temp.path()) + L"\\";
    ASSERT_TRUE(GUI::createUserProfileFolders(documents));
    EXPECT_TRUE(isFolder(documents + L"Pelto Systems"));
    EXPECT_TRUE(isFolder(documents + L"Pelto Systems\\Morva Manager"));
    EXPECT_EQ(GUI::getUserSourceProfilesFolder(documents),
              documents + L"Pelto Systems\\Morva Manager\\UserSourceProfiles\\");
    EXPECT_EQ(GUI::getUserMorvaProfilesFolder(documents),
              documents + L"Pelto Systems\\Morva Manager\\UserMorvaProfiles\\");
    EXPECT_TRUE(isFolder(GUI::getUserSourceProfilesFolder(documents)));
    EXPECT_TRUE(isFolder(GUI::getUserMorvaProfilesFolder(documents)));
    // A second call over folders that already exist must still succeed.
    EXPECT_TRUE(GUI::createUserProfileFolders(documents));  // existing folders count as created
}

TEST(ProfileFolders, AFileWhereAFolderShouldBeIsAFailure) {
    const wchar_t* const steps[] = {L"Pelto Systems", L"Pelto Systems\\Morva Manager",
                                    L"Pelto Systems\\Morva Manager\\UserMorvaProfiles",
                                    L"Pelto Systems\\Morva Manager\\UserSourceProfiles"};
    // Each pass blocks a different step. For example, blocked = 2 creates the first two folders as
    // real folders and puts a file named UserMorvaProfiles where the third folder belongs.
    for (size_t blocked = 0; blocked < 4; ++blocked) {
        testsupport::TempFolder temp;
        std::wstring documents = wide(temp.path()) + L"\\";
        for (size_t i = 0; i < blocked; ++i) {
            ASSERT_TRUE(::CreateDirectoryW((documents + steps[i]).c_str(), nullptr));
        }
        // The handle is a temporary, so the file is closed at the end of this statement, before
        // the folders are created. CREATE_NEW fails if the name is already taken, so the assertion
        // also shows the temporary folder is fresh.
        ASSERT_TRUE(core::memory::KernelHandle(::CreateFileW((documents + steps[blocked]).c_str(), GENERIC_WRITE, 0, nullptr,
                                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
        EXPECT_FALSE(GUI::createUserProfileFolders(documents)) << blocked;
        ::DeleteFileW((documents + steps[blocked]).c_str());
        // Folders are removed innermost first, because a folder that still holds one cannot be
        // removed. The i-- > 0 form counts from blocked - 1 down to 0 without unsigned
        // wrap-around.
        for (size_t i = blocked; i-- > 0;) {
            ::RemoveDirectoryW((documents + steps[i]).c_str());
        }
    }
}

TEST(ProfileFolders, PredefinedFoldersAndPathsBesideTheExecutable) {
    std::wstring bin = testsupport::executableFolder();
    EXPECT_EQ(GUI::getDefaultSourceProfilesFolder(), bin + L"DefaultSourceProfiles\\");
    EXPECT_EQ(GUI::getDefaultMorvaProfilesFolder(), bin + L"DefaultMorvaProfiles\\");
    EXPECT_EQ(GUI::getOptionalSourceProfilesFolder(), bin + L"OptionalSourceProfiles\\");
    // true picks the predefined folder beside the executable and false picks the user folder of
    // the default documents folder. Either way the extension is appended to the bare name.
    EXPECT_EQ(GUI::getSourceProfilePath(L"Race", true), bin + L"DefaultSourceProfiles\\Race.spr");
    EXPECT_EQ(GUI::getMorvaProfilePath(L"Normal", true), bin + L"DefaultMorvaProfiles\\Normal.mpr");
    EXPECT_EQ(GUI::getSourceProfilePath(L"Race", false), GUI::getUserSourceProfilesFolder() + L"Race.spr");
    EXPECT_EQ(GUI::getMorvaProfilePath(L"Mine", false), GUI::getUserMorvaProfilesFolder() + L"Mine.mpr");
}

}  // namespace
