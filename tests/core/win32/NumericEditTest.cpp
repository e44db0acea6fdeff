/*
 * Checks core::win32::NumericEdit, attached to a plain Edit control inside a Win32xx host window.
 * The tests cover its defaults, its text formatting, prefix and suffix while the field is
 * unfocused, and which typed keys are filtered out. They also cover how readText parses, clamps
 * and rounds, that pasting is blocked, and how parseNumber reads numbers. Text set with WM_SETTEXT
 * skips the key filter, so it tests reading rather than typing.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "core/win32/NumericEdit.h"
#include "tests/gui/harness/GuiDriver.h"

namespace {

// A parent window of the kit (it reflects its children's commands) holding one edit.
class EditHost : public Win32xx::CWnd {
public:
    // The first edit is the field under test. The second only exists so that leave() has somewhere
    // to move the focus.
    EditHost() {
        Create(nullptr);
        edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 200, 20, GetHwnd(),
                                 reinterpret_cast<HMENU>(100), ::GetModuleHandleW(nullptr), nullptr);
        other = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 5, 30, 200, 20, GetHwnd(),
                                  reinterpret_cast<HMENU>(101), ::GetModuleHandleW(nullptr), nullptr);
        number.Attach(edit);
    }
    // number lets go of the edit's handle before the host window and its children are destroyed.
    ~EditHost() override {
        number.Detach();
        Destroy();
    }
    std::wstring text() const { return guitest::windowText(edit); }
    void type(const std::wstring& keys) { guitest::typeText(edit, keys); }
    // Focus in and out, as the user tabbing through the field.
    void enter() { ::SetFocus(edit); }
    void leave() { ::SetFocus(other); }

    HWND edit;
    HWND other;
    core::win32::NumericEdit number;

protected:
    void PreCreate(CREATESTRUCTW& cs) override {
        cs.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        cs.cx = 300;
        cs.cy = 120;
    }
};

// DBL_MIN is the smallest positive double, so by default the range excludes zero and all
// negatives.
TEST(NumericEdit, ConstructorValues) {
    core::win32::NumericEdit edit;
    EXPECT_FALSE(edit.hasDecimalPoint);
    EXPECT_EQ(edit.decimals, 2);
    EXPECT_TRUE(edit.thousandsSeparators);
    EXPECT_EQ(edit.value, 0.0);
    EXPECT_EQ(edit.minimum, DBL_MIN);
    EXPECT_EQ(edit.maximum, DBL_MAX);
    EXPECT_TRUE(edit.hasValue);
    EXPECT_FALSE(edit.noNegative);
}

struct FormatCase {
    double value;
    int16_t decimals;
    bool separators;
    bool decorated;
    const wchar_t* expected;
};

// Trailing zeros are dropped and the value is rounded half up to decimals, so 1.006 shows as 1.01.
// A value that rounds to zero shows as 0 without a sign, and thousands separators appear only in
// the decorated form.
TEST(NumericEdit, FormatsDigitsPointAndSeparators) {
    const FormatCase cases[] = {
        {0.05, 2, false, true, L"0.05"},
        {20, 2, false, true, L"20"},
        {1.5, 2, false, true, L"1.5"},
        {1234567.5, 2, true, true, L"1,234,567.5"},
        {1234567.5, 2, true, false, L"1234567.5"},  // the plain form has no separators
        {123456.0, 0, true, true, L"123,456"},
        {999.0, 2, true, true, L"999"},
        {0.0, 2, false, true, L"0"},
        {-2.25, 2, false, true, L"-2.25"},
        {1.006, 2, false, true, L"1.01"},
        {0.004, 2, false, true, L"0"},
        {-0.004, 2, false, true, L"0"},  // rounds to zero: no "-0"
        {65535.0, 0, false, true, L"65535"},
    };
    for (const FormatCase& c : cases) {
        core::win32::NumericEdit edit;
        edit.decimals = c.decimals;
        edit.thousandsSeparators = c.separators;
        edit.value = c.value;
        EXPECT_EQ(edit.formatText(c.decorated), c.expected) << c.value;
    }
}

// While the field is unfocused the text carries the prefix and suffix. Focusing it switches to the
// plain number for editing.
TEST(NumericEdit, PrefixAndSuffixOnlyWhenDecorated) {
    EditHost host;
    host.number.prefix = L"x";
    host.number.suffix = L" Hz";
    host.number.setValue(12.5);
    EXPECT_EQ(host.text(), L"x12.5 Hz");
    host.enter();
    EXPECT_EQ(host.text(), L"12.5");
}

// setup rewrites the text with separators off and leaves the value outside the new range of 0 to
// 20 as it is.
TEST(NumericEdit, SetupTurnsSeparatorsOffAndDoesNotClamp) {
    EditHost host;
    host.number.value = 1234567.5;
    host.number.setup(2, true, 0.0, 20.0);
    EXPECT_FALSE(host.number.thousandsSeparators);
    EXPECT_EQ(host.text(), L"1234567.5");
    EXPECT_EQ(host.number.value, 1234567.5);
}

// The second argument of setup, when false, allows a minus sign. It is accepted only with the
// caret at position 0, and nothing stops a second one there.
TEST(NumericEdit, MinusOnlyAtTheStartAndOnlyWhenAllowed) {
    EditHost host;
    host.number.setup(2, false, -100.0, 100.0);
    host.enter();
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    host.type(L"5-");  // not at the start
    EXPECT_EQ(host.text(), L"5");
    ::SendMessageW(host.edit, EM_SETSEL, 0, 0);
    host.type(L"-");
    EXPECT_EQ(host.text(), L"-5");
    ::SendMessageW(host.edit, EM_SETSEL, 0, 0);
    host.type(L"-");  // a second one at the start is accepted too ...
    EXPECT_EQ(host.text(), L"--5");
    // On leaving, --5 has no number prefix, so it parses to 0, which is in range and shown as 0.
    host.leave();  // ... and the text then reads as 0
    EXPECT_EQ(host.number.value, 0.0);
    EXPECT_EQ(host.text(), L"0");

    // With the second argument true the minus key is swallowed even at the start.
    host.number.setup(2, true, -100.0, 100.0);
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    host.type(L"-7");
    EXPECT_EQ(host.text(), L"7");
}

TEST(NumericEdit, SecondPointAndLettersAreSwallowedControlKeysPass) {
    EditHost host;
    host.number.setup(3, false, 0.0, 100.0);
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    host.type(L"1.2a.3 x\u00e9");
    EXPECT_EQ(host.text(), L"1.23");
    host.type(L"\b");  // Backspace is a control character: default processing
    EXPECT_EQ(host.text(), L"1.2");
}

// Leaving an empty field clears hasValue but keeps the old value. The text stays empty while it is
// edited again.
TEST(NumericEdit, EmptyFieldKeepsTheValue) {
    EditHost host;
    host.number.setup(2, false, -10.0, 10.0);
    host.number.setValue(3.5);
    host.enter();
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    host.leave();
    EXPECT_FALSE(host.number.hasValue);
    EXPECT_EQ(host.number.value, 3.5);
    EXPECT_EQ(host.text(), L"");
    host.enter();  // without a value the field stays empty while edited
    EXPECT_EQ(host.text(), L"");
}

TEST(NumericEdit, ReadClampsAndRounds) {
    struct ReadCase {
        const wchar_t* typed;
        double minimum;
        double maximum;
        int16_t decimals;
        double expected;
        const wchar_t* shown;
    };
    // Each case uses a new host. -3 is raised to the default minimum DBL_MIN, which rounds to 0 at
    // two decimals. 0.005 is raised to 0.01, and 70000 is lowered to 65535. Leading blanks and
    // trailing letters around 7.5 are ignored, and abc reads as 0.
    const ReadCase cases[] = {
        {L"-3", DBL_MIN, DBL_MAX, 2, 0.0, L"0"},  // the constructor's range: raised to the minimum, rounds to 0
        {L"0", DBL_MIN, DBL_MAX, 2, 0.0, L"0"},         {L"25", 0.0, 20.0, 2, 20.0, L"20"},
        {L"0.005", 0.01, 100.0, 2, 0.01, L"0.01"},      {L"1.236", 0.0, 20.0, 2, 1.24, L"1.24"},
        {L"  7.5abc", 0.0, 20.0, 1, 7.5, L"7.5"},       {L"abc", -5.0, 5.0, 2, 0.0, L"0"},
        {L"70000", 0.0, 65535.0, 0, 65535.0, L"65535"},
    };
    for (const ReadCase& c : cases) {
        EditHost host;
        host.number.setup(c.decimals, false, c.minimum, c.maximum);
        ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
        // Parses the text, clamps and rounds it, writes the result back to the field and sets
        // hasValue.
        host.number.readText();
        EXPECT_DOUBLE_EQ(host.number.value, c.expected) << c.typed;
        EXPECT_EQ(host.text(), c.shown) << c.typed;
        EXPECT_TRUE(host.number.hasValue);
    }
}

// At two decimals 12345.678 scales to 1234567.8, which fits in 32 bits and rounds to 12345.68. The
// first value scales to about 1.2e10, beyond 32 bits, and the value read back keeps all its
// digits.
TEST(NumericEdit, ProductBeyondThirtyTwoBitsKeepsAllDigits) {
    EditHost host;
    host.number.setup(2, false, 0.0, 1e15);
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"123456789.123"));
    host.number.readText();
    EXPECT_DOUBLE_EQ(host.number.value, 123456789.123);
    ::SendMessageW(host.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12345.678"));
    host.number.readText();
    EXPECT_DOUBLE_EQ(host.number.value, 12345.68);
}

TEST(NumericEdit, PastingDoesNothing) {
    EditHost host;
    host.number.setValue(4);
    ASSERT_TRUE(::OpenClipboard(host.GetHwnd()));
    ::EmptyClipboard();
    // Room for the five digits and the terminating null.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 6 * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(::GlobalLock(block)), L"12345");
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_UNICODETEXT, block);
    ::CloseClipboard();
    ::SendMessageW(host.edit, EM_SETSEL, 0, -1);
    ::SendMessageW(host.edit, WM_PASTE, 0, 0);
    EXPECT_EQ(host.text(), L"4");
}

// Reads the longest prefix that forms a decimal number after leading blanks. An exponent without
// digits is ignored, so 2e gives 2. Text with no such prefix gives 0, which covers --5, a lone
// point and inf.
TEST(NumericEdit, ParseTakesTheLongestNumberPrefix) {
    using core::win32::NumericEdit;
    EXPECT_EQ(NumericEdit::parseNumber(L"  12.5x"), 12.5);
    EXPECT_EQ(NumericEdit::parseNumber(L"-.5"), -0.5);
    EXPECT_EQ(NumericEdit::parseNumber(L"1e3"), 1000.0);
    EXPECT_EQ(NumericEdit::parseNumber(L"2e"), 2.0);
    EXPECT_EQ(NumericEdit::parseNumber(L"--5"), 0.0);
    EXPECT_EQ(NumericEdit::parseNumber(L"."), 0.0);
    EXPECT_EQ(NumericEdit::parseNumber(L"inf"), 0.0);
}

}  // namespace
