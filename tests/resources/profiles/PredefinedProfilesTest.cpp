// The predefined profiles beside the executables are what the profile table makes today.
// After a change of the table, write them again with write_predefined_profiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "resources/profiles/PredefinedProfileTable.h"
#include "tests/support/TempFolder.h"

namespace {

std::wstring below(std::wstring folder, const std::wstring& relative) {
    core::util::appendPath(folder, relative);
    return folder;
}

class PredefinedProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        fresh = core::util::FilePath(core::util::utf8ToWString(temp.path())).toWString();
        ASSERT_TRUE(Resources::writePredefinedProfiles(fresh));
    }

    // The shipped copy beside the executable holds what the table writes.
    void expectShippedAsWritten(const std::wstring& relative) {
        std::string written, shipped;
        ASSERT_TRUE(core::util::readFileContents(below(fresh, relative), written));
        ASSERT_TRUE(core::util::readFileContents(core::util::makeAbsolutePath(relative), shipped))
            << core::util::convertWStringToString(relative)
            << " is not shipped: run write_predefined_profiles resources/profiles";
        EXPECT_EQ(shipped, written) << core::util::convertWStringToString(relative)
                                    << " differs from the table: run write_predefined_profiles resources/profiles";
    }

    testsupport::TempFolder temp;
    std::wstring fresh;
};

}  // namespace

TEST_F(PredefinedProfiles, NormalSeatProfileHasTheDefaults) {
    expectShippedAsWritten(L"DefaultMorvaProfiles\\Normal.mpr");
    Morva::Profile::MorvaProfile_2 read;
    read.overall_gain = 0.5f;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(core::util::makeAbsolutePath(L"DefaultMorvaProfiles\\Normal.mpr"),
                                                         read));
    EXPECT_TRUE(read == Morva::Profile::MorvaProfile_2());
}

TEST_F(PredefinedProfiles, OneSourceProfilePerTableEntry) {
    for (const auto& entry : Resources::predefinedSources()) {
        const std::wstring name = Resources::predefinedFileName(entry);
        ASSERT_EQ(core::util::checkFileName(name.c_str()), 0);
        const std::wstring relative = L"DefaultSourceProfiles\\" + name;
        expectShippedAsWritten(relative);
        Source::Profile::SourceProfile_1 read;
        ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(core::util::makeAbsolutePath(relative), read));
        EXPECT_TRUE(read == Resources::makePredefinedProfile(entry));
        EXPECT_EQ(read.port, entry.port);
    }
    // No other file is shipped.
    std::vector<std::wstring> files, folders;
    core::util::listFilesWithExtensions(files, folders, {L"spr"}, core::util::makeAbsolutePath(L"DefaultSourceProfiles"));
    EXPECT_EQ(files.size(), Resources::predefinedSources().size());
}
