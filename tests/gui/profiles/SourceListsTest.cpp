/*
 * Checks the two combo boxes of the main dialog against profile files written into the fixture's
 * predefined and user folders, and against values stored under the profiles registry key.
 * SourceCombobox lists the 35 sources sorted by display name and selects them by id.
 * SourceProfileCombobox lists, for the current source, the profiles whose simid names that source,
 * each line with its "  " or "# " prefix. It saves and restores the source and each source's
 * selection in the registry, and edits its lists in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/profile/SourceProfile_1.h"
#include "gui/profiles/ProfileRegistry.h"
#include "gui/profiles/SourceCombobox.h"
#include "gui/profiles/SourceProfileCombobox.h"
#include "sources/factory/SourceIds.h"
#include "tests/gui/harness/PrivateCurrentUser.h"
#include "tests/gui/profiles/ListFixture.h"
#include "tests/support/CapturingLogger.h"

namespace {

// Writes a 4-byte REG_DWORD straight into the profiles key, bypassing the combo boxes.
void storeDword(const wchar_t* name, DWORD value) {
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, name, REG_DWORD, &value, 4);
}

// Writes text with no terminator; the byte count is the character count times 2, as
// writeRegistryText does.
void storeText(const std::wstring& name, const std::wstring& text) {
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, name, REG_SZ, text.data(),
                                static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

class SourceLists : public ::testing::Test, public listtest::ListFixture {
protected:
    // The profile list is built over the fixture's predefined and user folders, so it is ready
    // before SetUp attaches the controls.
    SourceLists() : profiles(predefined, user) {}
    void SetUp() override {
        ASSERT_TRUE(registry.active());
        ASSERT_TRUE(sources.AttachDlgItem(IDC_MAIN_SOURCE, dialog.GetHwnd()));
        ASSERT_TRUE(profiles.AttachDlgItem(IDC_MAIN_SOURCE_PROFILE, dialog.GetHwnd()));
    }
    // Writes a real profile file whose simid decides the source it is listed under. The name gains
    // the ".spr" extension.
    void profile(const std::wstring& folder, const std::wstring& name, int32_t simid) {
        Source::Profile::SourceProfile_1 p;
        p.simid = simid;
        ASSERT_TRUE(Source::Profile::writeSourceProfileToFile(folder + name + L".spr", p));
    }
    // Source 3: predefined Alpha, user alpha and Beta; source 5: predefined Gamma.
    void typicalFolders() {
        profile(predefined, L"Alpha", 3);
        profile(user, L"alpha", 3);
        profile(user, L"Beta", 3);
        profile(predefined, L"Gamma", 5);
    }
    std::vector<std::wstring> lines() const { return guitest::comboItems(control(IDC_MAIN_SOURCE_PROFILE)); }
    // Cuts the stored text at its first null, so a value stored with or without a terminator reads
    // the same.
    std::wstring stored(const std::wstring& name) const {
        guitest::RegistryValue v = guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, name);
        std::wstring text(reinterpret_cast<const wchar_t*>(v.data.data()), v.data.size() / sizeof(wchar_t));
        return text.substr(0, text.find(L'\0'));
    }

    guitest::PrivateCurrentUser registry;
    GUI::SourceCombobox sources;
    GUI::SourceProfileCombobox profiles;
};

TEST_F(SourceLists, SourceListHoldsTheSortedNamesWithTheirIds) {
    sources.fill();
    std::vector<std::wstring> shown = guitest::comboItems(control(IDC_MAIN_SOURCE));
    ASSERT_EQ(shown.size(), 35u);
    // The order must follow lessNoCase, not plain character order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(), GUI::lessNoCase));
    for (int32_t id = 0; id < 35; ++id) {
        ASSERT_TRUE(sources.selectSource(id));
        EXPECT_EQ(sources.getSelectedSource(), id);
        // Selecting by id must show that source's display name, wherever its line sits in the
        // sorted list.
        EXPECT_EQ(guitest::windowText(control(IDC_MAIN_SOURCE)), Source::sourceDisplayNames[id]);
    }
    EXPECT_FALSE(sources.selectSource(35));
    sources.selectSource(17);
    sources.fill();  // keeps the selection
    EXPECT_EQ(sources.getSelectedSource(), 17);
}

TEST_F(SourceLists, StoredSourceOutOfRangeCountsAsNone) {
    sources.fill();
    struct Case {
        DWORD stored;
        int32_t selected;
    };
    // Ids 0 to 34 are kept and anything else falls back to 0: 35 gives 0, and 0xFFFFFFFF gives 0
    // rather than wrapping to a negative id.
    for (const Case& c : {Case{12, 12}, Case{34, 34}, Case{35, 0}, Case{0xFFFFFFFF, 0}}) {
        storeDword(L"Source", c.stored);
        // Selecting 20 first shows that the load really set the selection, since no case expects
        // 20.
        sources.selectSource(20);
        sources.loadFromRegistry();
        EXPECT_EQ(sources.getSelectedSource(), c.selected) << c.stored;
    }
}

TEST_F(SourceLists, ProfilesAreListedUnderTheirSourceWithPrefixes) {
    typicalFolders();
    // A simid of 40 is beyond the 35 sources, so the file belongs to no list.
    profile(user, L"Elsewhere", 40);  // refused by the reader: no source lists it
    file(user, L"broken.spr", "not a profile");
    testsupport::CapturingLogger* log = testsupport::CapturingLogger::install();
    profiles.setSource(3);
    std::vector<std::wstring> shown = lines();
    ASSERT_EQ(shown.size(), 3u);
    // Alpha and alpha are equal without case, so their order is not fixed and is sorted here
    // before comparing. Beta must still come last.
    std::vector<std::wstring> first(shown.begin(), shown.begin() + 2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::wstring>{L"  Alpha", L"# alpha"}));
    EXPECT_EQ(shown[2], L"# Beta");
    EXPECT_TRUE(log->contains("Error reading profile: broken.spr"));
    for (int32_t id = 0; id < 35; ++id) {
        for (const GUI::ProfileEntry& e : profiles.getList(id)) {
            EXPECT_NE(e.name, L"Elsewhere");
        }
    }
    // The name matches without case, and the flag then picks the user file over the predefined
    // one.
    profiles.select(L"ALPHA", true);
    EXPECT_EQ(profiles.getSelectedPath(), user + L"alpha.spr");
    EXPECT_TRUE(profiles.isSelectedUserDefined());
    profiles.select(L"alpha", false);
    EXPECT_EQ(profiles.getSelectedPath(), predefined + L"Alpha.spr");
    profiles.setSource(5);
    EXPECT_EQ(lines(), std::vector<std::wstring>{L"  Gamma"});
    profiles.setSource(9);  // nothing for this source
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(profiles.getSelectedName(), L"");
    EXPECT_FALSE(profiles.isSelectedUserDefined());
    // 35 is out of range, so the current source stays 9.
    profiles.setSource(35);  // ignored
    EXPECT_EQ(profiles.getCurrentSource(), 9);
}

TEST_F(SourceLists, SelectionsGoToTheRegistryWithTheExactNames) {
    typicalFolders();
    profiles.setSource(3);
    profiles.select(L"Beta", true);
    profiles.saveToRegistry();
    guitest::RegistryValue source = guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"Source");
    ASSERT_TRUE(source.exists);
    EXPECT_EQ(source.type, static_cast<DWORD>(REG_DWORD));
    // The DWORD 3, stored little-endian.
    EXPECT_EQ(source.data, (std::vector<BYTE>{3, 0, 0, 0}));
    EXPECT_EQ(stored(L"SourceProfileForSource3"), L"# Beta");
    for (int id : {0, 5, 10, 34}) {
        guitest::RegistryValue v = guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey,
                                                              L"SourceProfileForSource" + std::to_wstring(id));
        ASSERT_TRUE(v.exists) << id;
        EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
        // Sources with nothing selected still get a value, holding only the predefined prefix.
        EXPECT_EQ(stored(L"SourceProfileForSource" + std::to_wstring(id)), L"  ");  // the bare prefix
    }
    // Values exist only for sources 0 to 34.
    EXPECT_FALSE(
        guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"SourceProfileForSource35").exists);
}

TEST_F(SourceLists, SelectionsAreRestoredWithTheirFallbacks) {
    typicalFolders();
    storeDword(L"Source", 5);
    storeText(L"SourceProfileForSource3", L"# Beta");
    storeText(L"SourceProfileForSource5", L"  Gamma");
    // "# " has an empty name, so source 7 restores no selection.
    storeText(L"SourceProfileForSource7", L"# ");  // remembers nothing
    profiles.loadFromRegistry();
    EXPECT_EQ(profiles.getCurrentSource(), 5);
    EXPECT_EQ(profiles.getSelectedName(), L"Gamma");
    EXPECT_EQ(profiles.getRemembered(7).name, L"");
    profiles.setSource(3);
    EXPECT_EQ(profiles.getSelectedName(), L"Beta");

    // A remembered profile that has since gone: the first line.
    storeText(L"SourceProfileForSource3", L"# Gone");
    profiles.loadFromRegistry();
    profiles.setSource(3);
    // A stored name with no matching file leaves the first line selected, index 0.
    EXPECT_EQ(guitest::comboSelection(control(IDC_MAIN_SOURCE_PROFILE)), 0);

    // No key at all, or a stored source out of range: source 0.
    for (DWORD bad : {DWORD{35}, DWORD{0xFFFFFFFF}}) {
        storeDword(L"Source", bad);
        // Moving to source 3 before each load makes sure a result of 0 comes from the load itself.
        profiles.setSource(3);
        profiles.loadFromRegistry();
        EXPECT_EQ(profiles.getCurrentSource(), 0) << bad;
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, GUI::profilesRegistryKey);
    profiles.setSource(3);
    profiles.loadFromRegistry();
    EXPECT_EQ(profiles.getCurrentSource(), 0);
}

TEST_F(SourceLists, InMemoryEditsOfTheLists) {
    typicalFolders();
    profiles.setSource(3);
    profiles.addUserProfile(L"Beta Copy");
    EXPECT_EQ(profiles.getSelectedName(), L"Beta Copy");
    EXPECT_EQ(lines().size(), 4u);
    // Beta Copy was the last line, so after removal the new last line, Beta, is selected.
    profiles.removeSelected();  // the entry now at its place is selected: the last one
    EXPECT_EQ(profiles.getSelectedName(), L"Beta");
    EXPECT_EQ(lines().size(), 3u);
    // The entry is found as "BETA" without case, leaves source 3 (three entries down to two) and
    // arrives in source 5 as Delta at index 0.
    profiles.moveUserProfile(3, L"BETA", 5, L"Delta");
    EXPECT_EQ(profiles.getList(3).size(), 2u);
    ASSERT_EQ(profiles.getList(5).size(), 2u);
    EXPECT_EQ(profiles.getList(5)[0].name, L"Delta");
    // Delta is already in source 5, so no second copy is added, even though "x" is not in source
    // 3.
    profiles.moveUserProfile(5, L"x", 5, L"Delta");  // already there: not twice
    EXPECT_EQ(profiles.getList(5).size(), 2u);
    profiles.setSource(5);
    profiles.select(L"Gamma", false);
    profiles.selectFirstPredefined();
    EXPECT_EQ(profiles.getSelectedName(), L"Gamma");
}

}  // namespace
