#include "core/win32/NumericEdit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace core::win32 {

namespace {

const int textBufferSize = 255;
const size_t maximumDigits = 254;

std::wstring readWindowText(HWND window) {
    wchar_t buffer[textBufferSize] = {};
    ::SendMessageW(window, WM_GETTEXT, textBufferSize, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The decimal digits of |value| rounded to decimals digits after the point, without point,
// sign or leading zeros; point is the position of the decimal point within them (0 or
// negative below 1). negative is set for a value whose rounded digits are not all zero.
void convertDigits(double value, int decimals, std::string& digits, int& point, bool& negative) {
    double magnitude = std::fabs(value);
    int length = std::snprintf(nullptr, 0, "%.*f", decimals, magnitude);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, magnitude);
    std::string text(buffer.data());
    size_t dot = text.find('.');
    point = static_cast<int>(dot == std::string::npos ? text.size() : dot);
    digits.clear();
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    size_t leading = 0;
    while (leading < digits.size() && digits[leading] == '0') {
        ++leading;
    }
    digits.erase(0, leading);
    point -= static_cast<int>(leading);
    // Keep the whole integer part; fraction digits beyond the limit go.
    size_t limit = std::max(maximumDigits, static_cast<size_t>(std::max(point, 0)));
    if (digits.size() > limit) {
        digits.resize(limit);
    }
    // "-0" is not a number anybody wants to see.
    negative = std::signbit(value) && !digits.empty();
}

}  // namespace

NumericEdit::NumericEdit()
    : hasDecimalPoint(false),
      decimals(2),
      thousandsSeparators(true),
      value(0.0),
      minimum(DBL_MIN),
      maximum(DBL_MAX),
      hasValue(true),
      noNegative(false) {}

NumericEdit::~NumericEdit() {
    Destroy();
}

void NumericEdit::setup(int16_t newDecimals, bool newNoNegative, double newMinimum, double newMaximum) {
    decimals = newDecimals;
    noNegative = newNoNegative;
    minimum = newMinimum;
    maximum = newMaximum;
    thousandsSeparators = false;
    updateText(true);
}

void NumericEdit::setValue(double v) {
    value = v;
    hasValue = true;
    updateText(true);
}

std::wstring NumericEdit::formatText(bool decorated) const {
    std::string converted;
    int point = 0;
    bool negative = false;
    convertDigits(value, decimals < 0 ? 0 : decimals, converted, point, negative);
    std::string digits;
    if (point < 1) {
        digits = "0" + std::string(static_cast<size_t>(-point), '0') + converted;
        point = 1;
    } else {
        digits = converted;
    }
    size_t keep = digits.find_last_not_of('0');
    keep = keep == std::string::npos ? 0 : keep + 1;
    if (keep < static_cast<size_t>(point)) {
        keep = static_cast<size_t>(point);
    }
    if (keep < digits.size()) {
        digits.resize(keep);
    }
    std::wstring text = negative ? L"-" : L"";
    for (size_t i = 0; i < digits.size(); ++i) {
        int n = point - static_cast<int>(i);
        if (decorated && thousandsSeparators && i > 0 && n > 2 && n % 3 == 0) {
            text += L',';
        }
        if (static_cast<int>(i) == point) {
            text += L'.';
        }
        text += static_cast<wchar_t>(digits[i]);
    }
    if (text.empty()) {
        text = L"0";
    }
    if (decorated) {
        text = prefix + text + suffix;
    }
    return text;
}

void NumericEdit::updateText(bool decorated) {
    std::wstring text = formatText(decorated);
    if (GetHwnd() != nullptr) {
        ::SendMessageW(GetHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

double NumericEdit::parseNumber(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) {
        ++i;
    }
    std::string number;
    size_t j = i;
    if (j < text.size() && (text[j] == L'-' || text[j] == L'+')) {
        number += static_cast<char>(text[j++]);
    }
    size_t mantissaDigits = 0;
    while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
        number += static_cast<char>(text[j++]);
        ++mantissaDigits;
    }
    if (j < text.size() && text[j] == L'.') {
        number += '.';
        ++j;
        while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
            number += static_cast<char>(text[j++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return 0.0;
    }
    // An exponent counts only when digits follow it.
    if (j < text.size() && (text[j] == L'e' || text[j] == L'E')) {
        size_t k = j + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == L'-' || text[k] == L'+')) {
            exponent += static_cast<char>(text[k++]);
        }
        size_t exponentDigits = 0;
        while (k < text.size() && text[k] >= L'0' && text[k] <= L'9') {
            exponent += static_cast<char>(text[k++]);
            ++exponentDigits;
        }
        if (exponentDigits > 0) {
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

void NumericEdit::readText() {
    std::wstring text = GetHwnd() != nullptr ? readWindowText(GetHwnd()) : std::wstring();
    if (text.empty()) {
        hasValue = false;
        return;
    }
    hasValue = true;
    double v = parseNumber(text);
    v = std::min(v, maximum);
    if (!(v > minimum)) {
        v = minimum;
    }
    double f = std::pow(10.0, static_cast<double>(decimals));
    double product = v >= 0 ? (v + 0.5 / f) * f : (v - 0.5 / f) * f;
    // Outside the 32-bit range the number keeps all its digits.
    if (product > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 &&
        product < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) {
        double h = static_cast<double>(static_cast<int32_t>(product)) / f;
        if (std::fabs(v - h) <= 1.0 / f) {
            v = h;
        }
    }
    value = v;
    updateText(true);
}

LRESULT NumericEdit::onReflectedCommand(WPARAM wParam, LPARAM) {
    switch (HIWORD(wParam)) {
        case EN_SETFOCUS:
            if (hasValue) {
                updateText(false);
            }
            break;
        case EN_KILLFOCUS:
            readText();
            break;
        case EN_CHANGE:
            hasDecimalPoint = readWindowText(GetHwnd()).find(L'.') != std::wstring::npos;
            break;
        default:
            break;
    }
    return 0;
}

LRESULT NumericEdit::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PASTE) {
        return 0;
    }
    if (message == WM_CHAR) {
        wchar_t c = static_cast<wchar_t>(wParam);
        // The C locale counts only 0x20 to 0x7E as printable; anything beyond 7-bit ASCII
        // is treated as printable here, so that it is swallowed.
        bool printable = c >= 0x20 && c != 0x7F;
        bool accept = false;
        if (c >= L'0' && c <= L'9') {
            accept = true;
        } else if (!printable) {
            accept = true;
        } else if (c == L'-') {
            DWORD start = 0;
            ::SendMessageW(GetHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
            accept = start == 0 && !noNegative;
        } else if (c == L'.') {
            accept = !hasDecimalPoint;
        }
        if (!accept) {
            return 0;
        }
    }
    return WndProcDefault(message, wParam, lParam);
}

LRESULT NumericEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return windowProc(message, wParam, lParam);
}

LRESULT NumericEdit::OnMessageReflect(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        return onReflectedCommand(wParam, lParam);
    }
    return 0;
}

}  // namespace core::win32
