#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "core/win32/ToolTip.h"
#include "gui/kit/CDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/Screenshot.h"

namespace {

class TipDialog : public Win32xx::CDialog {
public:
    TipDialog() : CDialog(IDD_EQUALIZER_QUICK_FILL) {}
    core::win32::ToolTip tip;

protected:
    BOOL OnInitDialog() override {
        tip.create(GetHwnd());
        tip.addTool(GetDlgItem(1003), ::GetModuleHandleW(nullptr), 2050);
        tip.addTool(GetDlgItem(IDOK), ::GetModuleHandleW(nullptr), 2015);
        return TRUE;
    }
};

TEST(ToolTip, CreatesATopmostBalloonAndRegistersEveryTool) {
    TipDialog dialog;
    ASSERT_NE(dialog.DoModeless(nullptr), nullptr);
    HWND tip = dialog.tip.GetHwnd();
    ASSERT_NE(tip, nullptr);
    LONG style = ::GetWindowLongW(tip, GWL_STYLE);
    EXPECT_TRUE(style & TTS_BALLOON);
    EXPECT_TRUE(style & TTS_ALWAYSTIP);
    EXPECT_TRUE(::GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(::GetWindow(tip, GW_OWNER), dialog.GetHwnd());
    // A structure size that does not match this build makes the control refuse the tool.
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 300);
    EXPECT_EQ(::SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 32767);
    EXPECT_EQ(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = dialog.GetHwnd();
    info.uId = reinterpret_cast<UINT_PTR>(dialog.GetDlgItem(1003));
    ASSERT_TRUE(::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.lParam, 2050);
    EXPECT_EQ(info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
    dialog.EndDialog(IDCANCEL);
    EXPECT_FALSE(::IsWindow(tip));  // destroyed with its dialog
}

TEST(ToolTip, ShowsTheStringTableTextOnHover) {
    guitest::GdiPlusSession gdiplus;
    TipDialog dialog;
    HWND window = dialog.DoModeless(nullptr);
    ASSERT_NE(window, nullptr);
    ::SetWindowPos(window, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(window);
    guitest::pumpFor(100);
    HWND button = dialog.GetDlgItem(IDOK);
    RECT r{};
    ::GetWindowRect(button, &r);
    ::SetCursorPos(r.left + 3, r.top + 3);
    guitest::pumpFor(50);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND tip = dialog.tip.GetHwnd();
    bool shown = guitest::pumpUntil([&] { return ::IsWindowVisible(tip) != FALSE; }, 3000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialog.tip.getText(), Win32xx::LoadResourceString(2015));
    EXPECT_NE(dialog.tip.getText().find(L"Shortcut: Ctrl+Alt+F9"), std::wstring::npos);
    guitest::pumpFor(200);
    EXPECT_TRUE(guitest::saveWindowPng(tip, guitest::screenshotFolder() + L"tooltip.png"));
    dialog.EndDialog(IDCANCEL);
}

}  // namespace
