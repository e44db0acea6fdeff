#pragma once

#include <windows.h>

#include "core/win32/kit/CWinApp.h"
#include "gui/main/MainFrame.h"

// The application object: it owns the main window, creates it in InitInstance and owns the
// process-wide Ctrl+Alt+F9 shortcut.
class MorvaApp : public Win32xx::CWinApp {
public:
    // Creates the user profile folders; true when all of them exist.
    using FolderCreator = bool (*)();

    MorvaApp(bool start, bool virtualSeat);
    // For tests: a folder creator of their own.
    MorvaApp(bool start, bool virtualSeat, FolderCreator createFolders);
    ~MorvaApp() override;

    BOOL InitInstance() override;

    GUI::MainFrame& getMainFrame() { return mainFrame; }
    // The application object of the process, or null.
    static MorvaApp* getMorvaApp();

private:
    GUI::MainFrame mainFrame;
    FolderCreator createFolders;
};

// The low-level keyboard hook that turns Ctrl+Alt+F9 into Start/Stop. It looks at nothing
// but that combination, keeps and logs no key, and passes every event on.
void initSystemKeyboardHook();
LRESULT CALLBACK systemKeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
void releaseSystemKeyboardHook();
// Whether a hook is installed.
bool isSystemKeyboardHookInstalled();
