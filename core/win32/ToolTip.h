#pragma once

#include <windows.h>

#include <string>

#include "core/win32/kit/CWnd.h"

namespace core::win32 {

// One balloon tool-tip window per dialog. Each control is registered with the id of a
// string-table text, which is loaded only when its tip is about to show.
class ToolTip : public Win32xx::CWnd {
public:
    ToolTip();
    ~ToolTip() override;

    // Creates the tool-tip window owned by parent; returns its handle.
    HWND create(HWND parent);
    void addTool(HWND control, HINSTANCE instance, UINT stringId);
    // The reflected WM_NOTIFY: answers TTN_GETDISPINFOW; 0 for every notification.
    LRESULT onNotify(WPARAM wParam, LPARAM lParam);

    LRESULT OnMessageReflect(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The last text handed to the control.
    const std::wstring& getText() const { return text; }

private:
    std::wstring text;
    HWND parent;
};

}  // namespace core::win32
