#pragma once

#include "core/win32/kit/CWnd.h"

namespace Win32xx {

// A dialog made from a dialog resource of the executable: modal (DoModal), or modeless
// (Create / DoModeless), which also serves as a child view when the template has WS_CHILD.
// EndDialog closes a modal dialog and destroys a modeless one.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT resourceId);
    ~CDialog() override;

    virtual INT_PTR DoModal(HWND parent = nullptr);
    virtual HWND DoModeless(HWND parent = nullptr);
    HWND Create(HWND parent = nullptr) override { return DoModeless(parent); }
    virtual void EndDialog(INT_PTR result);

    bool IsModal() const { return modal; }
    UINT GetResourceId() const { return resourceId; }
    // The result given to EndDialog.
    INT_PTR GetResult() const { return result; }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(GetHwnd(), id); }

    // Routes dialog keys (Tab, Enter, Escape, arrows) of msg to the modeless dialog it
    // belongs to; true when a dialog took it. Used by the message loop.
    static bool IsModelessDialogMessage(MSG& msg);

protected:
    virtual INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR DialogProcDefault(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

private:
    static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT resourceId;
    bool modal;
    INT_PTR result;
};

}  // namespace Win32xx
