#include "core/win32/kit/CDialog.h"

#include <mutex>
#include <set>
#include <vector>

namespace Win32xx {

namespace {

std::mutex& modelessLock() {
    static std::mutex lock;
    return lock;
}

std::set<HWND>& modelessDialogs() {
    static std::set<HWND> dialogs;
    return dialogs;
}

}  // namespace

CDialog::CDialog(UINT resourceId) : resourceId(resourceId), modal(false), result(0) {}

CDialog::~CDialog() {
    if (GetHwnd() != nullptr && ::IsWindow(GetHwnd())) {
        if (modal) {
            // A modal dialog ends with its modal loop, which belongs to its caller.
            ::EndDialog(GetHwnd(), IDCANCEL);
            UnbindHandle();
        } else {
            ::DestroyWindow(GetHwnd());
        }
    }
}

INT_PTR CDialog::DoModal(HWND parent) {
    if (GetHwnd() != nullptr) {
        return -1;
    }
    modal = true;
    result = ::DialogBoxParamW(GetResourceHandle(), MAKEINTRESOURCEW(resourceId), parent, StaticDialogProc,
                               reinterpret_cast<LPARAM>(this));
    modal = false;
    return result;
}

HWND CDialog::DoModeless(HWND parent) {
    if (GetHwnd() != nullptr) {
        return nullptr;
    }
    modal = false;
    HWND window = ::CreateDialogParamW(GetResourceHandle(), MAKEINTRESOURCEW(resourceId), parent, StaticDialogProc,
                                       reinterpret_cast<LPARAM>(this));
    if (window != nullptr) {
        std::lock_guard<std::mutex> guard(modelessLock());
        modelessDialogs().insert(window);
    }
    return window;
}

void CDialog::EndDialog(INT_PTR dialogResult) {
    result = dialogResult;
    if (GetHwnd() == nullptr) {
        return;
    }
    if (modal) {
        ::EndDialog(GetHwnd(), dialogResult);
    } else {
        ::DestroyWindow(GetHwnd());
    }
}

bool CDialog::IsModelessDialogMessage(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        return false;
    }
    std::vector<HWND> dialogs;
    {
        std::lock_guard<std::mutex> guard(modelessLock());
        dialogs.assign(modelessDialogs().begin(), modelessDialogs().end());
    }
    for (HWND dialog : dialogs) {
        if ((dialog == msg.hwnd || ::IsChild(dialog, msg.hwnd)) && ::IsDialogMessageW(dialog, &msg)) {
            return true;
        }
    }
    return false;
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

INT_PTR CDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DialogProcDefault(message, wParam, lParam);
}

INT_PTR CDialog::DialogProcDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND: {
            LRESULT reflected = 0;
            if (ReflectToChild(message, wParam, lParam, reflected)) {
                return TRUE;
            }
            switch (LOWORD(wParam)) {
                case IDOK:
                    OnOK();
                    return TRUE;
                case IDCANCEL:
                    OnCancel();
                    return TRUE;
                default:
                    return OnCommand(wParam, lParam);
            }
        }
        case WM_NOTIFY: {
            LRESULT answer = 0;
            if (!ReflectToChild(message, wParam, lParam, answer)) {
                answer = OnNotify(wParam, lParam);
            }
            if (answer != 0) {
                ::SetWindowLongPtrW(GetHwnd(), DWLP_MSGRESULT, static_cast<LONG_PTR>(answer));
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        dialog->BindHandle(window);
    } else {
        dialog = static_cast<CDialog*>(FromHandle(window));
    }
    if (dialog == nullptr) {
        return FALSE;
    }
    INT_PTR answer = dialog->DialogProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        {
            std::lock_guard<std::mutex> guard(modelessLock());
            modelessDialogs().erase(window);
        }
        dialog->UnbindHandle();
    }
    return answer;
}

}  // namespace Win32xx
