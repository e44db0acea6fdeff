#pragma once

#include <string>
#include <vector>

namespace core::util {

// One narrow character per wide character: codes up to 255 are kept as that byte,
// every other code becomes a blank.
std::string convertWStringToString(const std::wstring& text);

// UTF-8 encoding of a wide text. Where wchar_t is 16 bits the text is UTF-16 (surrogate
// pairs make one character); where it is 32 bits each element is one code point. An
// unpaired surrogate or a value outside Unicode becomes U+FFFD.
std::string wstringToUTF8(const std::wstring& text);
// Decoding of UTF-8 text; every malformed sequence becomes U+FFFD.
std::wstring utf8ToWString(const std::string& text);

// Appends the words of the text, separated by runs of white space and ';'.
void splitStringUsingSpacesAndSemiColumns(const std::string& text, std::vector<std::string>& words);
// Appends the white-space separated words of the text.
void splitWStringOnSpaces(const std::wstring& text, std::vector<std::wstring>& words);

// The first count characters of the text, without splitting a surrogate pair.
std::wstring truncateWString(const std::wstring& text, std::size_t count);

}  // namespace core::util
