#include "core/win32/kit/CWinApp.h"

#include "core/win32/kit/CDialog.h"

namespace Win32xx {

namespace {
CWinApp* currentApp = nullptr;
}

CWinApp::CWinApp() : instance(::GetModuleHandleW(nullptr)) {
    if (currentApp == nullptr) {
        currentApp = this;
    }
}

CWinApp::~CWinApp() {
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

CWinApp* CWinApp::GetApp() {
    return currentApp;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::MessageLoop() {
    MSG msg{};
    for (;;) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            break;
        }
        if (got == -1) {
            return -1;
        }
        if (CDialog::IsModelessDialogMessage(msg)) {
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int CWinApp::Run() {
    if (!InitInstance()) {
        ::PostQuitMessage(-1);
        return -1;
    }
    return MessageLoop();
}

}  // namespace Win32xx
