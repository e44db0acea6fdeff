/*
 * Checks the name rules of profile entries and their registry form. compareNoCase upper-cases only
 * a to z and returns exactly -1, 0 or 1. entriesMatch compares names as the file system does and
 * also requires the same user-defined flag. An entry's text is a two-character prefix, "# " for
 * user-defined and two spaces for predefined, followed by the name. Registry text is written
 * without a terminator and read back by its byte count, and the reader refuses odd sizes, wrong
 * types, overlong values and missing values without touching its output.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/win32/kit/RegistryValue.h"
#include "gui/profiles/ProfileNames.h"
#include "gui/profiles/ProfileRegistry.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/PrivateCurrentUser.h"

namespace {

using GUI::compareNoCase;

TEST(ProfileNames, CompareUpperCasesOnlyAsciiLetters) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    // Worked case: "_x" against "zed" upper-cases 'z' to 'Z' (0x5A), and '_' (0x5F) is larger,
    // giving 1. é (0xE9) and É (0xC9) are left as they are, so é is greater.
    const Case cases[] = {
        {L"race", L"RACE", 0},
        {L"Race", L"Race Copy", -1},
        {L"b", L"A", 1},
        {L"_x", L"zed", 1},
        {L"_x", L"ZED", 1},  // '_' (0x5F) after 'Z' (0x5A)
        {L"", L"", 0},
        {L"", L"a", -1},
        {L"\u00e9", L"\u00c9", 1},  // é is not changed
        {L"a1", L"A2", -1},
    };
    for (const Case& c : cases) {
        // The pointer only tells which case failed. The reversed call must return the negated
        // result, which holds only if results are exactly -1, 0 and 1.
        EXPECT_EQ(compareNoCase(c.a, c.b), c.expected) << static_cast<const void*>(c.a);
        EXPECT_EQ(compareNoCase(c.b, c.a), -c.expected);
    }
}

TEST(ProfileNames, EntriesMatchByNameWithoutCaseAndByFlag) {
    EXPECT_TRUE(GUI::entriesMatch({L"Race", true}, {L"RACE", true}));
    // As the file system sees names: letters beyond a to z too.
    EXPECT_TRUE(GUI::entriesMatch({L"\u00f6lprofil", true}, {L"\u00d6LPROFIL", true}));
    EXPECT_FALSE(GUI::entriesMatch({L"Race", true}, {L"Rac", true}));
    EXPECT_FALSE(GUI::entriesMatch({L"Race", true}, {L"Race", false}));
    EXPECT_EQ(GUI::entryLineText({L"Race", true}), L"# Race");
    EXPECT_EQ(GUI::entryLineText({L"Normal", false}), L"  Normal");
}

TEST(ProfileNames, ValidNamesAreFileNamesWithTheirExtension) {
    struct Case {
        const wchar_t* name;
        bool valid;
    };
    // An empty name fails, because the file would be only its extension. "x:y" and "con" are
    // refused as file names.
    const Case cases[] = {
        {L"Race", true}, {L"", false},  // not the file ".spr"
        {L"x:y", false}, {L"con", false}, {L"a.b", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUI::isValidProfileName(c.name, L"spr"), c.valid) << static_cast<const void*>(c.name);
    }
}

TEST(ProfileRegistry, StoredTextOfAnEntry) {
    GUI::ProfileEntry entry;
    // The flag comes from the first character and the name from the third onward. "# " gives an
    // empty name, which counts as nothing stored; so does "".
    EXPECT_FALSE(GUI::parseEntryRegistryText(L"# ", entry));  // remembers nothing
    EXPECT_FALSE(GUI::parseEntryRegistryText(L"", entry));
    ASSERT_TRUE(GUI::parseEntryRegistryText(L"# Race", entry));
    EXPECT_TRUE(entry.userDefined);
    EXPECT_EQ(entry.name, L"Race");
    ASSERT_TRUE(GUI::parseEntryRegistryText(L"  Normal", entry));
    EXPECT_FALSE(entry.userDefined);
    EXPECT_EQ(entry.name, L"Normal");
    // Only '#' marks a user-defined entry. The second character is skipped whatever it is, so
    // "xyZ" yields the name "Z".
    ASSERT_TRUE(GUI::parseEntryRegistryText(L"xyZ", entry));  // any other first character: predefined
    EXPECT_FALSE(entry.userDefined);
    EXPECT_EQ(entry.name, L"Z");
}

TEST(ProfileRegistry, TextIsWrittenWithoutTerminatorAndReadByItsByteCount) {
    // The test registry must be active before anything is written, so these writes stay out of the
    // real user's settings.
    guitest::PrivateCurrentUser registry;
    ASSERT_TRUE(registry.active());
    HKEY key = GUI::openProfilesKeyForWriting();
    ASSERT_NE(key, nullptr);
    GUI::writeRegistryText(key, L"MorvaProfile", L"  Normal");
    ::RegCloseKey(key);
    guitest::RegistryValue stored =
        guitest::readRegistryValue(HKEY_CURRENT_USER, GUI::profilesRegistryKey, L"MorvaProfile");
    ASSERT_TRUE(stored.exists);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    // The 16 bytes of the characters. The registry itself may add a terminator that the
    // caller left out (wine does, as NT does); nothing else may follow.
    std::vector<BYTE> expected = guitest::textBytes(L"  Normal");
    // "  Normal" is 8 characters of 2 bytes each, so 16 bytes.
    ASSERT_GE(stored.data.size(), 16u);
    EXPECT_EQ(std::vector<BYTE>(stored.data.begin(), stored.data.begin() + 16), expected);
    EXPECT_TRUE(stored.data.size() == 16u ||
                (stored.data.size() == 18u && stored.data[16] == 0 && stored.data[17] == 0));

    // What the reader accepts and what it refuses.
    const std::wstring k = GUI::profilesRegistryKey;
    const wchar_t odd[] = L"# Abc";
    // 9 bytes is an odd count and cannot hold whole wide characters.
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"odd", REG_SZ, odd, 9);
    DWORD number = 7;
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"number", REG_DWORD, &number, 4);
    std::wstring longText(600, L'x');
    // 600 characters, 1200 bytes, is longer than the reader accepts.
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"long", REG_SZ, longText.data(), 1200);
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"expand", REG_EXPAND_SZ, odd, 10);
    const wchar_t terminated[] = L"# Abc";
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"terminated", REG_SZ, terminated, sizeof(terminated));
    // 10 bytes hold only the first 5 characters, "# Abc", so the rest of the literal is never
    // read.
    guitest::writeRegistryValue(HKEY_CURRENT_USER, k, L"short", REG_SZ, L"# AbcDEF", 10);
    key = GUI::openProfilesKeyForReading();
    ASSERT_NE(key, nullptr);
    std::wstring text = L"unchanged";
    EXPECT_TRUE(GUI::readRegistryText(key, L"MorvaProfile", text));
    EXPECT_EQ(text, L"  Normal");
    EXPECT_TRUE(GUI::readRegistryText(key, L"terminated", text));
    // The terminator stored in the 12 bytes of this value is dropped from the text.
    EXPECT_EQ(text, L"# Abc");
    EXPECT_TRUE(GUI::readRegistryText(key, L"short", text));  // the byte count ends the text
    EXPECT_EQ(text, L"# Abc");
    // Reset so that any change made by a refused read would show.
    text = L"unchanged";
    for (const wchar_t* refused : {L"odd", L"number", L"long", L"expand", L"missing"}) {
        EXPECT_FALSE(GUI::readRegistryText(key, refused, text)) << refused;
        EXPECT_EQ(text, L"unchanged");
    }
    DWORD value = 0;
    EXPECT_TRUE(Win32xx::ReadRegistryDword(key, L"number", value));
    EXPECT_EQ(value, 7u);
    // A REG_SZ value is refused by the DWORD reader.
    EXPECT_FALSE(Win32xx::ReadRegistryDword(key, L"odd", value));
    ::RegCloseKey(key);
}

}  // namespace
