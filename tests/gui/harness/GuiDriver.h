#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace guitest {

// Runs a script on a thread of its own while the test thread runs the windows' message
// loop (a modal dialog, or pumpUntil). The script drives the windows with messages.
class ScriptThread {
public:
    explicit ScriptThread(std::function<void()> script);
    ~ScriptThread();  // joins
    ScriptThread(const ScriptThread&) = delete;
    ScriptThread& operator=(const ScriptThread&) = delete;

    bool finished() const;
    void join();

private:
    std::thread thread;
    volatile LONG done;
};

// Processes this thread's messages until condition holds or timeoutMs passes; returns the condition.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
// Processes every message posted to this thread before the call (QueueMarker); false when
// the mark did not come.
bool settle(DWORD timeoutMs = 5000);

// Every wait below for a window, a control or a button fails the test when what it awaits
// does not come, saying what that was. One that a modal window may be blocking also ends
// the modal windows (cancelOpenWindows), so that a script that misses a window fails the
// test instead of leaving it waiting on them.

// Cancels the dialogs of this process that show, the one taking input first, until none is
// left or timeoutMs passes.
bool cancelOpenWindows(DWORD timeoutMs = 5000);
// Waits until window is gone.
bool waitForWindowGone(HWND window, DWORD timeoutMs = 5000);
// Waits for a visible top-level window of this process whose caption is caption; null
// when it did not show.
HWND needWindow(const std::wstring& caption, DWORD timeoutMs = 10000);

struct MessageBoxAnswer {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    bool hasYes = false;
    bool hasNo = false;
};
// Waits for a message box of this process, reads its caption and text and presses the
// button with that id (IDOK, IDYES, IDNO ...). A box without that button fails the test at
// once, naming its text and the button, and is closed with its Cancel, No or OK.
MessageBoxAnswer answerMessageBox(int button, DWORD timeoutMs = 5000);
// Waits for a message box of this process; null when none showed.
HWND waitForMessageBox(DWORD timeoutMs = 5000);
// Watches the dialogs of this process until done() holds (awaited says what that is), where
// none but allowed may show: each message box or dialog that takes input fails the test,
// naming it, and is closed (a box with its Cancel, No or OK, a dialog with Cancel). False
// when one showed or done() did not hold within timeoutMs.
bool noWindowUntil(const std::string& awaited, const std::function<bool()>& done, HWND allowed = nullptr,
                   DWORD timeoutMs = 10000);
// Runs action on this thread (a command that shows modal windows) while script answers them
// from a thread of its own. Once the script is through, no window may show before action
// returns (noWindowUntil).
void runScripted(const std::function<void()>& script, const std::function<void()>& action, DWORD timeoutMs = 30000);

// Answers the open-file dialog with that caption: goes to folder, then chooses the files
// (names in folder). An empty list cancels the dialog. False when the dialog did not show,
// go to the folder or close.
bool answerOpenFileDialog(const std::wstring& caption, const std::wstring& folder,
                          const std::vector<std::wstring>& names, DWORD timeoutMs = 10000);

// Presses a button of a dialog as a click would (BN_CLICKED to the parent).
void clickButton(HWND dialog, int id);
// Sends the characters one by one as typed (WM_CHAR).
void typeText(HWND control, const std::wstring& text);
// Presses a button by a posted click, for a button that opens a modal window: the caller
// goes on while the window shows.
void postClick(HWND dialog, int id);
// Moves the dialog's focus to control, as Tab does (an edit's text gets selected).
void focusControl(HWND dialog, HWND control);
// Focuses an edit, selects its text and types text in its place.
void typeInto(HWND dialog, HWND edit, const std::wstring& text);
// Posts the Enter key to the focused control, as the keyboard does.
void postEnter(HWND control);
// Moves a trackbar as a drag does: the new position, then the parent's WM_HSCROLL or
// WM_VSCROLL (for a vertical one).
void moveTrackbar(HWND trackbar, int position, bool vertical = false);
// Selects a line of a drop-down list as the user does (CBN_SELENDOK to its parent).
void selectComboLine(HWND combo, int line);

std::wstring windowText(HWND window);
std::vector<std::wstring> comboItems(HWND combo);
int comboSelection(HWND combo);
std::vector<std::wstring> listBoxItems(HWND list);
bool isEnabled(HWND window);

struct RegistryValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};
RegistryValue readRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
bool writeRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                        DWORD size);
// Wide text of characters only (no terminator), as bytes.
std::vector<BYTE> textBytes(const std::wstring& text);

}  // namespace guitest
