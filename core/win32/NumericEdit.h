#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/win32/kit/CWnd.h"

namespace core::win32 {

// An edit control for one number: a range, a number of decimals, optional thousands
// separators, prefix and suffix. It filters the typed keys, shows the plain number while
// the user edits it and the formatted ("decorated") number otherwise. The owner attaches it
// to an edit control of its dialog and reads value and hasValue directly.
class NumericEdit : public Win32xx::CWnd {
public:
    NumericEdit();
    ~NumericEdit() override;

    // Stores the four and turns the thousands separators off; the value is not clamped.
    void setup(int16_t decimals, bool noNegative, double minimum, double maximum);
    void setValue(double v);
    void updateText(bool decorated);
    void readText();
    // The WM_COMMAND that the parent reflects: EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE. Returns 0.
    LRESULT onReflectedCommand(WPARAM wParam, LPARAM lParam);
    // The edit's own window procedure: filters WM_CHAR, swallows WM_PASTE.
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The text updateText shows for the current fields, without touching the window.
    std::wstring formatText(bool decorated) const;
    // The number that readText takes from text: leading blanks skipped, the longest prefix
    // that forms a number, 0 when there is none.
    static double parseNumber(const std::wstring& text);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessageReflect(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool hasDecimalPoint;
    int16_t decimals;
    bool thousandsSeparators;
    double value;
    double minimum;
    double maximum;
    bool hasValue;
    std::wstring prefix;
    std::wstring suffix;
    bool noNegative;
};

}  // namespace core::win32
