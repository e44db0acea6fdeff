/*
 * Checks the wide-string conversions: narrowing, UTF-8 encoding and decoding, splitting into words
 * and length truncation. Malformed UTF-8 and lone surrogates become U+FFFD, one replacement per
 * bad sequence or stray byte as the case table lays out, so decoding never fails.
 */
#include <gtest/gtest.h>

#include "core/util/StringConversion.h"

using namespace core::util;

TEST(StringConversion, NarrowKeepsLatin1AndBlanksTheRest) {
    // Code points up to 0xFF are kept as single bytes, and each code point above that becomes a
    // space.
    EXPECT_EQ(convertWStringToString(L"a\u00e9\u0416z"), std::string("a\xe9 z"));
}

TEST(StringConversion, UTF8RoundTripsEveryPlane) {
    // A Cyrillic word, a CJK character and one outside the basic plane (a surrogate pair
    // where wchar_t is 16 bits).
    const std::wstring text = L"\u041f\u0440\u043e\u0444\u0438\u043b\u044c \u6f22 \U0001F600 e\u0301";
    const std::string utf8 = wstringToUTF8(text);
    EXPECT_EQ(utf8, "\xd0\x9f\xd1\x80\xd0\xbe\xd1\x84\xd0\xb8\xd0\xbb\xd1\x8c \xe6\xbc\xa2 \xf0\x9f\x98\x80 e\xcc\x81");
    EXPECT_EQ(utf8ToWString(utf8), text);
    // Empty input gives empty output in both directions.
    EXPECT_EQ(wstringToUTF8(L""), "");
    EXPECT_EQ(utf8ToWString(""), L"");
}

TEST(StringConversion, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"a\xff"
         "b",
         L"a\ufffd"
         L"b"},
        {"\xc3", L"\ufffd"},              // cut sequence at the end
        {"\xc0\xaf", L"\ufffd\ufffd"},    // overlong: bad lead, stray continuation
        {"\xe0\x80\xaf", L"\ufffd"},      // overlong three-byte form
        {"\xed\xa0\x80", L"\ufffd"},      // encoded surrogate
        {"\xf4\x90\x80\x80", L"\ufffd"},  // beyond U+10FFFF
        {"\xe2\x82"
         "x",
         L"\ufffd"
         L"x"},  // continuation missing
    };
    // Each case decodes on its own. The raw bytes are streamed on failure to show which case
    // broke.
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWString(c.utf8), c.wide) << c.utf8;
    }
    std::wstring loneSurrogate = L"x";
    loneSurrogate.push_back(static_cast<wchar_t>(0xD800));
    // An unpaired high surrogate is written as the three-byte encoding of the replacement
    // character.
    EXPECT_EQ(wstringToUTF8(loneSurrogate), "x\xef\xbf\xbd");
}

TEST(StringConversion, Splitting) {
    std::vector<std::string> words;
    // Runs of spaces and semicolons count as one separator, and no empty words are produced, so
    // input made only of separators yields nothing.
    splitStringUsingSpacesAndSemiColumns("1;2  3;;4", words);
    EXPECT_EQ(words, (std::vector<std::string>{"1", "2", "3", "4"}));
    words.clear();
    splitStringUsingSpacesAndSemiColumns(" \t;\r\n\v\f", words);
    EXPECT_TRUE(words.empty());

    std::vector<std::wstring> wide{L"first"};
    // Words are appended after what the vector already holds. Only whitespace separates words
    // here, so semicolons stay inside them.
    splitWStringOnSpaces(L"  a\tb;c \r\nd ", wide);
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"first", L"a", L"b;c", L"d"}));
}

TEST(StringConversion, TruncationKeepsSurrogatePairsWhole) {
    EXPECT_EQ(truncateWString(L"abc", 5), L"abc");
    EXPECT_EQ(truncateWString(L"abc", 2), L"ab");
    const std::wstring emoji = L"a\U0001F600";
    // The limit counts wchar_t units. Where wchar_t is 16 bits the emoji takes two units, and a
    // cut between them drops the whole pair. With 32-bit wchar_t it is one unit and fits.
    if (sizeof(wchar_t) == 2) {
        EXPECT_EQ(truncateWString(emoji, 2), L"a");
    } else {
        EXPECT_EQ(truncateWString(emoji, 2), emoji);
    }
}
