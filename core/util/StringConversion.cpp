#include "core/util/StringConversion.h"

#include <cstdint>

namespace core::util {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

constexpr bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendWide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string convertWStringToString(const std::wstring& text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned long>(c);
        narrow.push_back(code <= 255 ? static_cast<char>(static_cast<unsigned char>(code)) : ' ');
    }
    return narrow;
}

std::string wstringToUTF8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Through uint32_t so that a signed 32-bit wchar_t cannot sign-extend.
        char32_t c = static_cast<std::uint32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(static_cast<std::uint16_t>(text[i + 1]))) {
                const char32_t low = static_cast<std::uint16_t>(text[++i]);
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        if (isHighSurrogate(c) || isLowSurrogate(c) || c > 0x10FFFF) {
            c = replacementCharacter;
        }
        appendUTF8(out, c);
    }
    return out;
}

std::wstring utf8ToWString(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // A malformed sequence yields one U+FFFD for its lead byte and the continuation
        // bytes that were valid so far.
        std::size_t used = 1;
        bool good = length != 0;
        while (good && used < length) {
            if (i + used >= size) {
                good = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + used]);
            if ((next & 0xC0) != 0x80) {
                good = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
            ++used;
        }
        if (good && (c < minimum || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c))) {
            good = false;
        }
        appendWide(out, good ? c : replacementCharacter);
        i += used;
    }
    return out;
}

namespace {

template <typename Text, typename IsSeparator>
void splitWords(const Text& text, std::vector<Text>& words, IsSeparator isSeparator) {
    Text word;
    for (auto c : text) {
        if (isSeparator(c)) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
}

}  // namespace

void splitStringUsingSpacesAndSemiColumns(const std::string& text, std::vector<std::string>& words) {
    splitWords(text, words, [](char c) { return isSpace(static_cast<unsigned char>(c)) || c == ';'; });
}

void splitWStringOnSpaces(const std::wstring& text, std::vector<std::wstring>& words) {
    splitWords(text, words, [](wchar_t c) { return isSpace(static_cast<std::uint32_t>(c)); });
}

std::wstring truncateWString(const std::wstring& text, std::size_t count) {
    if (text.size() <= count) {
        return text;
    }
    std::size_t end = count;
    if constexpr (sizeof(wchar_t) == 2) {
        if (end > 0 && isHighSurrogate(static_cast<std::uint16_t>(text[end - 1])) &&
            isLowSurrogate(static_cast<std::uint16_t>(text[end]))) {
            --end;
        }
    }
    return text.substr(0, end);
}

}  // namespace core::util
