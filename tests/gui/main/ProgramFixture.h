#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/MorvaApp.h"
#include "gui/main/MainDialog.h"
#include "tests/gui/harness/PrivateCurrentUser.h"

namespace maintest {

// Starts a run's thread with a source that delivers a steady valid record, so that a run
// goes on without a simulator.
bool startWithSteadySource(Dispatcher::DispatcherThread& thread);

// The whole program in this process: the application object with its frame, main dialog
// and keyboard hook, on a private HKEY_CURRENT_USER. The test thread runs the windows'
// messages (guitest::pumpUntil).
class Program {
public:
    struct Options {
        bool start = false;
        bool virtualSeat = true;
        bool steadySource = true;
        // Runs on the private registry before the program is built.
        std::function<void()> prepare;
    };
    explicit Program(Options options);
    Program() : Program(Options{}) {}
    ~Program();

    MorvaApp& app() { return *application; }
    GUI::MainDialog& dialog() { return application->getMainFrame().getMainDialog(); }
    HWND frame() { return application->getMainFrame().GetHwnd(); }
    HWND control(int id) { return GetDlgItem(dialog().GetHwnd(), id); }
    std::vector<std::wstring> seatLines();
    std::vector<std::wstring> sourceLines();
    std::wstring startButtonText();
    // Sends a menu command to the frame, as the menu does.
    void command(UINT id);
    // View > Forces: the forces window, or nullptr when none opened.
    GUI::DisplayForcesDialog* showForces();
    // Presses Start and waits until the run is on.
    bool startRun();
    bool waitRunning(DWORD timeoutMs = 10000);
    // Waits until the run has ended: the dialog is stopped and both lists end with "Stopped.".
    bool waitStopped(DWORD timeoutMs = 40000);
    // Ends the program as closing its window does.
    void close();

private:
    std::unique_ptr<guitest::PrivateCurrentUser> user;
    std::unique_ptr<MorvaApp> application;
};

bool contains(const std::vector<std::wstring>& lines, const std::wstring& line);
// Stores the source the program selects at start-up, as an earlier run would have.
// Call it from Options::prepare.
void rememberSource(DWORD source);
// Stores the user profile name as the one the program selects for the source at start-up.
// Call it from Options::prepare.
void rememberUserSourceProfile(DWORD source, const std::wstring& name);

// Presses Ctrl+Alt+F9 (or another key with Ctrl and Alt) through the system's input queue.
void pressCtrlAlt(WORD key);

}  // namespace maintest
