#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"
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
        tip.addTool(GetDlgItem(IDC_QUICK_FILL_LEFT_SLOPE), ::GetModuleHandleW(nullptr), IDS_TIP_QUICK_FILL_LEFT_SLOPE);
        tip.addTool(GetDlgItem(IDOK), ::GetModuleHandleW(nullptr), IDS_TIP_START_STOP);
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
    info.uId = reinterpret_cast<UINT_PTR>(dialog.GetDlgItem(IDC_QUICK_FILL_LEFT_SLOPE));
    ASSERT_TRUE(::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.lParam, IDS_TIP_QUICK_FILL_LEFT_SLOPE);
    EXPECT_EQ(info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
    dialog.EndDialog(IDCANCEL);
    EXPECT_FALSE(::IsWindow(tip));  // destroyed with its dialog
}

TEST(ToolTip, ShowsTheStringTableTextOnHover) {
    guitest::GdiPlusSession gdiplus;
    TipDialog dialog;
    HWND window = dialog.DoModeless(nullptr);
    ASSERT_NE(window, nullptr);
    // Other tests of the run share the screen and the cursor: stay on top, out of their way,
    // and keep the cursor on the button while waiting.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT own{};
    ::GetWindowRect(window, &own);
    ::SetWindowPos(window, HWND_TOPMOST, work.right - (own.right - own.left) - 10,
                   work.bottom - (own.bottom - own.top) - 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(window);
    EXPECT_TRUE(guitest::settle());
    HWND button = dialog.GetDlgItem(IDOK);
    RECT r{};
    ::GetWindowRect(button, &r);
    HWND tip = dialog.tip.GetHwnd();
    // The mouse goes through the input queue, as a real one does. Every move restarts the
    // tip's 300 ms delay, so the cursor rests on the button between nudges.
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
    auto moveTo = [&](int x, int y) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = (x * 65535 + screenW / 2) / (screenW - 1);
        input.mi.dy = (y * 65535 + screenH / 2) / (screenH - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(input));
    };
    ULONGLONG nextNudge = 0;
    int nudges = 0;
    bool shown = guitest::pumpUntil(
        [&] {
            if (::GetTickCount64() >= nextNudge) {
                moveTo((r.left + r.right) / 2 + nudges++ % 2, (r.top + r.bottom) / 2);
                nextNudge = ::GetTickCount64() + 1000;
            }
            return ::IsWindowVisible(tip) != FALSE;
        },
        6000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(dialog.tip.getText(), Win32xx::LoadResourceString(IDS_TIP_START_STOP));
    EXPECT_NE(dialog.tip.getText().find(L"Shortcut: Ctrl+Alt+F9"), std::wstring::npos);
    ::RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (::IsWindowVisible(tip)) {
        guitest::saveWindowPng(tip, guitest::screenshotFolder() + L"tooltip.png");  // for the record
    }
    dialog.EndDialog(IDCANCEL);
}

}  // namespace
