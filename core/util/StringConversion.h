#pragma once

#include <string>

namespace core::util {

// One narrow character per wide character: codes up to 255 are kept as that byte,
// every other code becomes a blank.
std::string convertWStringToString(const std::wstring& text);

}  // namespace core::util
