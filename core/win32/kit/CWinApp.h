#pragma once

#include <windows.h>

namespace Win32xx {

// The application object: InitInstance prepares the program, Run then runs the message
// loop until WM_QUIT. One per process.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program before the message loop.
    virtual BOOL InitInstance();
    // Returns the wParam of WM_QUIT. Dialog keys go to the modeless dialogs (and so to a
    // dialog that is a frame's view) before the usual translation and dispatch.
    virtual int MessageLoop();
    // InitInstance, then MessageLoop; -1 (with a posted WM_QUIT of -1) when InitInstance fails.
    virtual int Run();

    HINSTANCE GetInstanceHandle() const { return instance; }
    static CWinApp* GetApp();

private:
    HINSTANCE instance;
};

}  // namespace Win32xx
