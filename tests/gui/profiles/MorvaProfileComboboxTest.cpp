#include <gtest/gtest.h>

#include <algorithm>

#include "gui/profiles/MorvaProfileCombobox.h"
#include "gui/profiles/ProfileRegistry.h"
#include "tests/gui/harness/PrivateCurrentUser.h"
#include "tests/gui/profiles/ListFixture.h"

namespace {

class SeatList : public ::testing::Test, public listtest::ListFixture {
protected:
    SeatList() : list(predefined, user) {}
    void SetUp() override {
        ASSERT_TRUE(registry.active());
        ASSERT_TRUE(list.AttachDlgItem(IDC_MAIN_MORVA_PROFILE, dialog.GetHwnd()));
    }
    std::vector<std::wstring> lines() const { return guitest::comboItems(control(IDC_MAIN_MORVA_PROFILE)); }
    void store(const std::wstring& text) {
        guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile", REG_SZ, text.data(),
                                    static_cast<DWORD>(text.size() * sizeof(wchar_t)));
    }

    guitest::PrivateCurrentUser registry;
    GUI::MorvaProfileCombobox list;
};

TEST_F(SeatList, ListsBothFoldersSortedWithTheirPrefixes) {
    file(predefined, L"Normal.mpr");
    file(predefined, L"race.mpr");
    file(predefined, L"notes.txt");
    file(user, L"Race.mpr");
    file(user, L"_mine.mpr");
    file(user, L"Zed.mpr");
    list.fill(L"Normal", false);
    std::vector<std::wstring> shown = lines();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], L"  Normal");
    // A predefined and a user profile that differ only in case: both, in either order.
    std::vector<std::wstring> middle(shown.begin() + 1, shown.begin() + 3);
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::vector<std::wstring>{L"  race", L"# Race"}));
    EXPECT_EQ(shown[3], L"# Zed");
    EXPECT_EQ(shown[4], L"# _mine");  // '_' sorts after every letter
    EXPECT_EQ(list.getSelectedName(), L"Normal");
    EXPECT_FALSE(list.isSelectedUserDefined());
    EXPECT_EQ(list.getSelectedPath(), predefined + L"Normal.mpr");

    list.fill(L"RACE", true);  // each flag selects its own entry
    EXPECT_EQ(list.getSelectedName(), L"Race");
    EXPECT_TRUE(list.isSelectedUserDefined());
    EXPECT_EQ(list.getSelectedPath(), user + L"Race.mpr");
    list.fill(L"race", false);
    EXPECT_EQ(list.getSelectedPath(), predefined + L"race.mpr");

    file(user, L"Added.mpr");
    list.fill(nullptr, false);  // listed again from disk, the selection kept
    EXPECT_EQ(lines().size(), 6u);
    EXPECT_EQ(list.getSelectedPath(), predefined + L"race.mpr");
    list.fill(L"Gone", true);  // no match: line 0
    EXPECT_EQ(guitest::comboSelection(control(IDC_MAIN_MORVA_PROFILE)), 0);
    list.selectFirstPredefined();
    EXPECT_FALSE(list.isSelectedUserDefined());
}

TEST_F(SeatList, EmptyFoldersGiveNoLinesAndNoSelection) {
    list.fill(L"Normal", false);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(guitest::comboSelection(control(IDC_MAIN_MORVA_PROFILE)), CB_ERR);
    EXPECT_EQ(list.getSelectedName(), L"");
    EXPECT_EQ(list.getSelectedPath(), L"");
    EXPECT_FALSE(list.isSelectedUserDefined());
}

TEST_F(SeatList, SelectionGoesToTheRegistryAsPrefixAndName) {
    file(predefined, L"Normal.mpr");
    file(user, L"Mine.mpr");
    list.fill(L"Normal", false);
    list.saveToRegistry();
    guitest::RegistryValue value =
        guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile");
    ASSERT_TRUE(value.exists);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
    ASSERT_GE(value.data.size(), 16u);
    EXPECT_EQ(std::vector<BYTE>(value.data.begin(), value.data.begin() + 16), guitest::textBytes(L"  Normal"));
    list.fill(L"Mine", true);
    list.saveToRegistry();
    value = guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile");
    EXPECT_EQ(std::vector<BYTE>(value.data.begin(), value.data.begin() + 12), guitest::textBytes(L"# Mine"));
}

TEST_F(SeatList, RestoresTheStoredProfileOrFallsBackToNormal) {
    file(predefined, L"Normal.mpr");
    file(predefined, L"Hard.mpr");
    file(user, L"Mine.mpr");
    list.fill(L"Normal", false);
    struct Case {
        const wchar_t* stored;  // null: no key at all
        const wchar_t* selected;
    };
    const Case cases[] = {
        {nullptr, L"Normal"},   {L"# Mine", L"Mine"}, {L"  Hard", L"Hard"}, {L"# Hard", L"Normal"},  // the flag counts
        {L"# Gone", L"Normal"}, {L"# ", L"Normal"},   {L"", L"Normal"},
    };
    for (const Case& c : cases) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, GUI::profilesRegistryKey);
        if (c.stored != nullptr) {
            store(c.stored);
        }
        list.fill(L"Hard", false);
        list.loadFromRegistry();
        EXPECT_EQ(list.getSelectedName(), c.selected) << (c.stored ? c.stored : L"(none)");
    }
    // Values of the wrong type or an odd size count as none.
    DWORD number = 3;
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile", REG_DWORD, &number, 4);
    list.fill(L"Hard", false);
    list.loadFromRegistry();
    EXPECT_EQ(list.getSelectedName(), L"Normal");
    guitest::writeRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile", REG_SZ, L"# Mine", 11);
    list.fill(L"Hard", false);
    list.loadFromRegistry();
    EXPECT_EQ(list.getSelectedName(), L"Normal");
}

}  // namespace
