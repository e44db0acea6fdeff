#include "core/win32/ToolTip.h"

#include <commctrl.h>

namespace core::win32 {

ToolTip::ToolTip() : parent(nullptr) {}

ToolTip::~ToolTip() {
    Destroy();
}

HWND ToolTip::create(HWND owner) {
    HWND window = CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr);
    if (window != nullptr) {
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        ::SendMessageW(window, TTM_ACTIVATE, TRUE, 0);
        ::SendMessageW(window, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(32767, 0));
        ::SendMessageW(window, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(300, 0));
    }
    parent = owner;
    return window;
}

void ToolTip::addTool(HWND control, HINSTANCE instance, UINT stringId) {
    TOOLINFOW info{};
    // The structure's size for this build: a fixed number fits only one bitness.
    info.cbSize = sizeof(TOOLINFOW);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    ::GetClientRect(control, &info.rect);
    info.hinst = instance;
    info.lpszText = LPSTR_TEXTCALLBACKW;
    info.lParam = static_cast<LPARAM>(stringId);
    ::SendMessageW(GetHwnd(), TTM_SETMAXTIPWIDTH, 0, 300);
    ::SendMessageW(GetHwnd(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT ToolTip::onNotify(WPARAM, LPARAM lParam) {
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        text = Win32xx::LoadResourceString(static_cast<UINT>(info->lParam));
        info->lpszText = &text[0];
        info->hinst = nullptr;
    }
    return 0;
}

LRESULT ToolTip::OnMessageReflect(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        return onNotify(wParam, lParam);
    }
    return 0;
}

}  // namespace core::win32
