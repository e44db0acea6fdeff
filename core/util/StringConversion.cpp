#include "core/util/StringConversion.h"

namespace core::util {

std::string convertWStringToString(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        narrow.push_back(code <= 255 ? static_cast<char>(static_cast<unsigned char>(code)) : ' ');
    }
    return narrow;
}

}  // namespace core::util
