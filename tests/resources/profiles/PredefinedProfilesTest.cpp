// The predefined profiles beside the executables are what the profile writer makes today.
// With MORVA_REGENERATE_PROFILES set to resources/profiles of the source tree, the test
// writes them there instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/util/FilePath.h"
#include "core/util/FileSystem.h"
#include "core/util/FileUtil.h"
#include "core/util/StringConversion.h"
#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/SourceProfile_1.h"
#include "sources/factory/SourceIds.h"
#include "tests/support/TempFolder.h"

namespace {

struct PredefinedSource {
    Source::SourceId id;
    std::uint16_t port;  // the source's or the game's own telemetry port
};

// One entry per simulator whose source is built. The Codemasters games send to 20777 unless
// told otherwise; the X-Plane plug-in sends to 10001.
constexpr std::uint16_t codemastersPort = 20777;
const std::vector<PredefinedSource> predefinedSources = {
    {Source::SourceId::Dirt, codemastersPort},
    {Source::SourceId::F1, codemastersPort},
    {Source::SourceId::XPlane, 10001},
    {Source::SourceId::F12020, codemastersPort},
    {Source::SourceId::DirtRally, codemastersPort},
    {Source::SourceId::F12023, codemastersPort},
};

// Named after the simulator; the three force groups on, and the effects where the source
// supplies them.
std::unique_ptr<Source::Profile::SourceProfile_1> makePredefined(const PredefinedSource& entry) {
    auto profile = std::make_unique<Source::Profile::SourceProfile_1>();
    const auto id = static_cast<int>(entry.id);
    const std::wstring name = Source::sourceDisplayNames[id];
    wcscpy(profile->description, name.c_str());
    profile->simid = id;
    for (auto& group : profile->groups) {
        group.enabled = true;
    }
    const bool effects = (Source::sourceCapabilities[id] & Source::CAPABILITY_EFFECTS) != 0;
    profile->enabled_4 = effects;
    profile->enabled_4_1 = effects;
    profile->port = entry.port;
    return profile;
}

std::wstring fileNameOf(const PredefinedSource& entry) {
    std::wstring name = Source::sourceDisplayNames[static_cast<int>(entry.id)];
    while (!name.empty() && name.back() == L' ') {
        name.pop_back();
    }
    return name + L".spr";
}

std::wstring regenerationFolder() {
    const char* folder = std::getenv("MORVA_REGENERATE_PROFILES");
    return folder != nullptr ? core::util::FilePath(core::util::utf8ToWString(folder)).toWString() : std::wstring();
}

// A shipped file: the copy beside the executable, or the one in the regeneration folder.
std::wstring shippedPath(const std::wstring& relative) {
    std::wstring path = regenerationFolder();
    if (path.empty()) {
        return core::util::makeAbsolutePath(relative);
    }
    core::util::appendPath(path, relative);
    return path;
}

// Writes with the writer into the regeneration folder, or into a temporary one and
// compares with the copy beside the executable.
void checkFile(const std::wstring& relative, bool (*write)(const std::wstring&, const void*), const void* profile) {
    if (!regenerationFolder().empty()) {
        ASSERT_TRUE(write(shippedPath(relative), profile));
        return;
    }
    testsupport::TempFolder temp;
    std::wstring fresh = core::util::FilePath(core::util::utf8ToWString(temp.path())).toWString();
    core::util::appendPath(fresh, L"fresh");
    ASSERT_TRUE(write(fresh, profile));
    std::string expected, shipped;
    ASSERT_TRUE(core::util::readFileContents(fresh, expected));
    ASSERT_TRUE(core::util::readFileContents(shippedPath(relative), shipped))
        << core::util::convertWStringToString(relative);
    EXPECT_EQ(shipped, expected) << core::util::convertWStringToString(relative);
}

}  // namespace

TEST(PredefinedProfiles, NormalSeatProfileHasTheDefaults) {
    const Morva::Profile::MorvaProfile_2 defaults;
    checkFile(
        L"DefaultMorvaProfiles\\Normal.mpr",
        [](const std::wstring& path, const void* p) {
            return Morva::Profile::writeMorvaProfileToFile(path,
                                                           *static_cast<const Morva::Profile::MorvaProfile_2*>(p));
        },
        &defaults);
    Morva::Profile::MorvaProfile_2 read;
    read.overall_gain = 0.5f;
    ASSERT_TRUE(Morva::Profile::readMorvaProfileFromFile(shippedPath(L"DefaultMorvaProfiles\\Normal.mpr"), read));
    EXPECT_TRUE(read == defaults);
}

TEST(PredefinedProfiles, OneSourceProfilePerBuiltSource) {
    for (const auto& entry : predefinedSources) {
        const auto profile = makePredefined(entry);
        const std::wstring name = fileNameOf(entry);
        ASSERT_EQ(core::util::checkFileName(name.c_str()), 0);
        checkFile(
            L"DefaultSourceProfiles\\" + name,
            [](const std::wstring& path, const void* p) {
                return Source::Profile::writeSourceProfileToFile(
                    path, *static_cast<const Source::Profile::SourceProfile_1*>(p));
            },
            profile.get());
        Source::Profile::SourceProfile_1 read;
        ASSERT_TRUE(Source::Profile::readSourceProfileFromFile(shippedPath(L"DefaultSourceProfiles\\" + name), read));
        EXPECT_TRUE(read == *profile);
    }
    // No other file is shipped.
    std::vector<std::wstring> files, folders;
    core::util::listFilesWithExtensions(files, folders, {L"spr"}, shippedPath(L"DefaultSourceProfiles"));
    EXPECT_EQ(files.size(), predefinedSources.size());
}
