/*
 * Drives the program's windows from a test, acting on only this process's visible top-level
 * windows, found by enumeration. It polls until a window shows up or goes away, and answers
 * message boxes and open-file dialogs by posting or sending the WM_COMMAND a real click would
 * make. Scripts that answer dialogs run on a ScriptThread while the test thread runs the action
 * that opens them; runScripted ties the two, and noWindowUntil watches the wait so an unexpected
 * enabled dialog is reported and closed instead of blocking. Failures go to gtest through
 * ADD_FAILURE, and most failing paths then call cancelOpenWindows so a modal dialog left open
 * cannot hang later steps. Small helpers read control contents and read or write registry values.
 */
#include "tests/gui/harness/GuiDriver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "core/util/StringConversion.h"
#include "core/win32/kit/CWnd.h"
#include "tests/gui/harness/QueueMarker.h"
#include "tests/support/WaitUntil.h"

namespace guitest {

namespace {

// The 64-character buffer cuts longer class names short; a failed call leaves the zeroed buffer
// and so an empty name.
std::wstring className(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// Windows of other processes are never matched, and hidden windows are skipped, so a window not
// yet shown is not taken.
bool ownVisibleTopLevel(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId() && ::IsWindowVisible(window);
}

// Carries the predicate into the enumeration callback through its LPARAM and the first hit back
// out; found stays null when nothing matches.
template <typename Match>
struct TopLevelSearch {
    Match* match;
    HWND found;
};

// A callback by name: on 32-bit a lambda converts only to a cdecl pointer.
template <typename Match>
BOOL CALLBACK matchTopLevel(HWND window, LPARAM parameter) {
    // Returning FALSE stops EnumWindows, so found holds the first match in enumeration order.
    auto* s = reinterpret_cast<TopLevelSearch<Match>*>(parameter);
    if (ownVisibleTopLevel(window) && (*s->match)(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The search points at this by-value copy of match, which lives until EnumWindows returns.
template <typename Match>
HWND findTopLevel(Match match) {
    TopLevelSearch<Match> search{&match, nullptr};
    ::EnumWindows(matchTopLevel<Match>, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Looking at the windows reads their texts: a pace that leaves their threads time to answer.
constexpr unsigned long pollMs = 10;

bool poll(const std::function<bool()>& condition, DWORD timeoutMs) {
    return testsupport::waitUntil(condition, timeoutMs, pollMs);
}

template <typename Match>
HWND waitFor(Match match, DWORD timeoutMs) {
    HWND found = nullptr;
    // Each attempt is stored in found, so after a timeout it is null and after success it holds
    // the window that ended the wait.
    poll([&] { return (found = findTopLevel(match)) != nullptr; }, timeoutMs);
    return found;
}

// Quietly: the callers say what a window that stays means.
bool gone(HWND window, DWORD timeoutMs) {
    // A window that is only hidden still counts as present; only a destroyed handle ends the wait.
    return poll([&] { return !::IsWindow(window); }, timeoutMs);
}

std::string narrow(const std::wstring& text) {
    return core::util::wstringToUTF8(text);
}

bool hasChildOfClass(HWND parent, const wchar_t* name) {
    // Only direct children are checked, so an edit nested inside a combo box is not seen; class
    // names compare case-insensitively.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(className(child).c_str(), name) == 0) {
            return true;
        }
    }
    return false;
}

// A message box: a system dialog with its text in control 0xFFFF, or at least one that the
// kit does not know and that holds no edit or list.
bool isMessageBox(HWND window) {
    // Anything outside the dialog class is rejected first, so the checks below only ever see
    // dialogs.
    if (className(window) != L"#32770") {
        return false;
    }
    if (::GetDlgItem(window, 0xFFFF) != nullptr) {
        return true;
    }
    // A non-null FromHandle means the kit wraps the window, so the program's own dialogs, and
    // dialogs that hold input controls, are never taken for boxes.
    return Win32xx::CWnd::FromHandle(window) == nullptr && !hasChildOfClass(window, L"Edit") &&
           !hasChildOfClass(window, L"ComboBox") && !hasChildOfClass(window, L"ComboBoxEx32") &&
           !hasChildOfClass(window, L"SysListView32");
}

std::wstring messageBoxText(HWND box) {
    HWND text = ::GetDlgItem(box, 0xFFFF);
    if (text != nullptr) {
        return windowText(text);
    }
    // Without that control the text falls back to the longest Static child; with no Static child
    // it is empty.
    std::wstring longest;
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(className(child).c_str(), L"Static") == 0) {
            std::wstring t = windowText(child);
            if (t.size() > longest.size()) {
                longest = t;
            }
        }
    }
    return longest;
}

// The command ids a message box can carry, in the order buttonsOf lists them.
const int messageBoxButtons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN, IDCONTINUE};

std::string buttonName(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDTRYAGAIN:
            return "Try Again";
        case IDCONTINUE:
            return "Continue";
        default:
            // An unknown id such as 42 reads "button 42".
            return "button " + std::to_string(id);
    }
}

// A Yes/No box gives "Yes, No"; a box with none of these ids gives "none".
std::string buttonsOf(HWND box) {
    std::string names;
    for (int id : messageBoxButtons) {
        if (::GetDlgItem(box, id) != nullptr) {
            names += (names.empty() ? "" : ", ") + buttonName(id);
        }
    }
    return names.empty() ? "none" : names;
}

// A box shows itself once its dialog procedure has made its buttons.
bool showsButtons(HWND box) {
    if (!::IsWindowVisible(box)) {
        return false;
    }
    // Any one known button is enough here; whether the wanted one is there is checked by the
    // caller.
    for (int id : messageBoxButtons) {
        if (::GetDlgItem(box, id) != nullptr) {
            return true;
        }
    }
    return false;
}

std::string describeBox(HWND box) {
    return "message box \"" + narrow(messageBoxText(box)) + "\" (caption \"" + narrow(windowText(box)) + "\")";
}

// Closes a box that the test cannot answer as it asked, with the button that leaves things
// as they were.
void dismiss(HWND box) {
    // Cancel is tried first, then No, then OK; if none exists, IDCANCEL is posted anyway and the
    // wait below reports the box that stays.
    int id = IDCANCEL;
    for (int choice : {IDCANCEL, IDNO, IDOK}) {
        if (::GetDlgItem(box, choice) != nullptr) {
            id = choice;
            break;
        }
    }
    postClick(box, id);
    if (!gone(box, 5000)) {
        ADD_FAILURE() << describeBox(box) << " did not close on " << buttonName(id);
    }
}

// Tries, in order: an Edit inside control 0x47C, an Edit inside a ComboBox inside it, that control
// itself when it is an Edit, and finally control 0x480; null means the field is not there yet,
// which answerOpenFileDialog polls on.
HWND fileNameEdit(HWND dialog) {
    HWND combo = ::GetDlgItem(dialog, 0x47C);  // cmb13
    if (combo != nullptr) {
        HWND edit = ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
        if (edit == nullptr) {
            HWND inner = ::FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
            edit = inner != nullptr ? ::FindWindowExW(inner, nullptr, L"Edit", nullptr) : nullptr;
        }
        if (edit != nullptr) {
            return edit;
        }
        if (_wcsicmp(className(combo).c_str(), L"Edit") == 0) {
            return combo;
        }
    }
    return ::GetDlgItem(dialog, 0x480);  // edt1
}

// The folder an open-file dialog shows.
std::wstring currentFolder(HWND dialog) {
    wchar_t path[MAX_PATH] = {};
    // A non-positive result yields an empty string, which sameFolder never matches.
    const LRESULT length = ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    return length > 0 ? std::wstring(path) : std::wstring();
}

// Trailing separators are stripped from both sides, so "C:\Data\" and "C:\data" match; an empty
// path never matches, so a failed folder read keeps a poll waiting.
bool sameFolder(std::wstring a, std::wstring b) {
    while (!a.empty() && (a.back() == L'\\' || a.back() == L'/')) {
        a.pop_back();
    }
    while (!b.empty() && (b.back() == L'\\' || b.back() == L'/')) {
        b.pop_back();
    }
    return !a.empty() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

ScriptThread::ScriptThread(std::function<void()> script) : done(0) {
    // done is set only after script returns, so finished() means the script has ended; the lambda
    // captures this, which the joining destructor keeps valid.
    thread = std::thread([this, script]() {
        script();
        ::InterlockedExchange(&done, 1);
    });
}

// A ScriptThread going out of scope blocks until its script has ended.
ScriptThread::~ScriptThread() {
    join();
}

bool ScriptThread::finished() const {
    return done != 0;
}

void ScriptThread::join() {
    if (thread.joinable()) {
        thread.join();
    }
}

// Drains this thread's queue before each check, so windows owned by the waiting thread keep
// answering; WM_QUIT is dropped instead of ending the loop. With timeoutMs 0 the queue is still
// drained and the condition checked once; otherwise it sleeps up to 10 ms per pass, waking early
// on new input.
bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (condition()) {
            return true;
        }
        if (::GetTickCount64() >= end) {
            return false;
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool settle(DWORD timeoutMs) {
    QueueMarker marker;
    return marker.passed(timeoutMs);
}

bool waitForWindowGone(HWND window, DWORD timeoutMs) {
    // The caption is read first because after the wait the window may be gone and have no text
    // left to name in the failure.
    const std::wstring caption = windowText(window);
    if (gone(window, timeoutMs)) {
        return true;
    }
    ADD_FAILURE() << "window \"" << narrow(caption) << "\" still open after " << timeoutMs << " ms";
    return false;
}

// Each pass cancels the first enabled dialog and waits up to 500 ms; a modal dialog disables the
// one below it, so dialogs close from the top down. Returns true when none remain, including when
// none were open, and false once the deadline passes with one still found.
bool cancelOpenWindows(DWORD timeoutMs) {
    // The dialog that takes input is the enabled one: a modal dialog disables its owner.
    const auto isOpenDialog = [](HWND window) { return className(window) == L"#32770" && ::IsWindowEnabled(window); };
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (HWND dialog = findTopLevel(isOpenDialog)) {
        if (::GetTickCount64() >= end) {
            return false;
        }
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        gone(dialog, 500);
    }
    return true;
}

HWND needWindow(const std::wstring& caption, DWORD timeoutMs) {
    // Only an exact full-text match counts; on timeout open dialogs are cancelled so the test can
    // go on.
    const HWND window = waitFor([&](HWND candidate) { return windowText(candidate) == caption; }, timeoutMs);
    if (window == nullptr) {
        ADD_FAILURE() << "no window \"" << narrow(caption) << "\" showed up within " << timeoutMs << " ms";
        cancelOpenWindows();
    }
    return window;
}

MessageBoxAnswer answerMessageBox(int button, DWORD timeoutMs) {
    // found stays false when no box or no buttons appear; it turns true once the box is read, even
    // if the wanted button is missing and the box is dismissed instead.
    MessageBoxAnswer answer;
    const HWND box = waitForMessageBox(timeoutMs);
    if (box == nullptr) {
        return answer;
    }
    // Each stage waits up to timeoutMs on its own, so one call can take several times that.
    if (!poll([&] { return showsButtons(box); }, timeoutMs)) {
        ADD_FAILURE() << describeBox(box) << " showed no buttons within " << timeoutMs << " ms";
        cancelOpenWindows();
        return answer;
    }
    answer.found = true;
    answer.caption = windowText(box);
    answer.text = messageBoxText(box);
    answer.hasYes = ::GetDlgItem(box, IDYES) != nullptr;
    answer.hasNo = ::GetDlgItem(box, IDNO) != nullptr;
    if (::GetDlgItem(box, button) == nullptr) {
        ADD_FAILURE() << describeBox(box) << " has no " << buttonName(button) << " button, only " << buttonsOf(box);
        dismiss(box);
        return answer;
    }
    // Posting returns at once instead of waiting on the box's thread; gone then checks that the
    // box really closed.
    postClick(box, button);
    if (!gone(box, timeoutMs)) {
        ADD_FAILURE() << describeBox(box) << " still open " << timeoutMs << " ms after " << buttonName(button);
    }
    return answer;
}

HWND waitForMessageBox(DWORD timeoutMs) {
    const HWND box = waitFor(isMessageBox, timeoutMs);
    if (box == nullptr) {
        ADD_FAILURE() << "no message box showed up within " << timeoutMs << " ms";
        cancelOpenWindows();
    }
    return box;
}

// Any enabled dialog other than allowed counts as unexpected while done() is false. Each is
// reported once: message boxes are dismissed, other dialogs cancelled. Returns true only when
// done() came with nothing reported, false on timeout or after any report.
bool noWindowUntil(const std::string& awaited, const std::function<bool()>& done, HWND allowed, DWORD timeoutMs) {
    std::set<HWND> reported;
    const auto unexpected = [&](HWND window) {
        return className(window) == L"#32770" && ::IsWindowEnabled(window) && window != allowed &&
               reported.count(window) == 0;
    };
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!done()) {
        // A window in reported is left out of the search from then on, so one that refuses to
        // close is not reported on every pass.
        if (const HWND window = findTopLevel(unexpected)) {
            reported.insert(window);
            if (isMessageBox(window)) {
                // The poll result is ignored; the box is reported and dismissed either way.
                poll([&] { return showsButtons(window); }, timeoutMs);
                ADD_FAILURE() << describeBox(window) << " showed up while waiting for " << awaited;
                dismiss(window);
            } else {
                ADD_FAILURE() << "window \"" << narrow(windowText(window)) << "\" showed up while waiting for "
                              << awaited;
                postClick(window, IDCANCEL);
                gone(window, 5000);
            }
            continue;
        }
        // The deadline is checked only on passes that found no new window.
        if (::GetTickCount64() >= end) {
            ADD_FAILURE() << "gave up waiting for " << awaited << " after " << timeoutMs << " ms";
            cancelOpenWindows();
            return false;
        }
        ::Sleep(pollMs);
    }
    return reported.empty();
}

void runScripted(const std::function<void()>& script, const std::function<void()>& action, DWORD timeoutMs) {
    std::atomic<bool> returned{false};
    // The script answers, on its own thread, the windows the action opens here; afterwards that
    // thread watches for other dialogs until returned is set. Joining before returning keeps
    // returned and the captured references alive for the watcher.
    ScriptThread thread([&] {
        script();
        noWindowUntil(
            "the scripted command to end", [&] { return returned.load(); }, nullptr, timeoutMs);
    });
    action();
    returned = true;
    thread.join();
}

bool answerOpenFileDialog(const std::wstring& caption, const std::wstring& folder,
                          const std::vector<std::wstring>& names, DWORD timeoutMs) {
    const HWND dialog = needWindow(caption, timeoutMs);
    if (dialog == nullptr) {
        return false;
    }
    const auto abandon = [&](const std::string& what) {
        ADD_FAILURE() << "open-file dialog \"" << narrow(caption) << "\" " << what << " within " << timeoutMs << " ms";
        cancelOpenWindows();
        return false;
    };
    // The dialog is ready once its file-name edit is there.
    HWND edit = nullptr;
    if (!poll([&] { return (edit = fileNameEdit(dialog)) != nullptr; }, timeoutMs)) {
        return abandon("made no file-name edit");
    }
    // An empty name list means the dialog is cancelled, not answered.
    if (names.empty()) {
        postClick(dialog, IDCANCEL);
        return gone(dialog, timeoutMs) || abandon("did not close on Cancel");
    }
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    // The folder was typed into the name field and OK sent, which moves the dialog to that folder;
    // this waits until the dialog reports it.
    if (!poll([&] { return sameFolder(currentFolder(dialog), folder); }, timeoutMs)) {
        return abandon("did not go to \"" + narrow(folder) + "\"");
    }
    std::wstring chosen;
    // One name goes in bare; several are each quoted and joined, so a and b become "a" "b" with a
    // trailing space.
    if (names.size() == 1) {
        chosen = names[0];
    } else {
        for (const std::wstring& name : names) {
            chosen += L"\"" + name + L"\" ";
        }
    }
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
    postClick(dialog, IDOK);
    return gone(dialog, timeoutMs) || abandon("did not close on choosing \"" + narrow(chosen) + "\"");
}

// Sent, so the click has been handled when this returns; a handler that opens a modal window
// blocks here until that window closes, which postClick avoids.
void clickButton(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Each character becomes one WM_CHAR with no key-down or key-up, so only handling of WM_CHAR sees
// the input.
void typeText(HWND control, const std::wstring& text) {
    for (wchar_t c : text) {
        ::SendMessageW(control, WM_CHAR, static_cast<WPARAM>(c), 1);
    }
}

void postClick(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// With lParam TRUE, wParam is taken as the control to focus rather than a direction.
void focusControl(HWND dialog, HWND control) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void typeInto(HWND dialog, HWND edit, const std::wstring& text) {
    // Selecting everything first makes the typed text replace the edit's old contents.
    focusControl(dialog, edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    typeText(edit, text);
}

// Posted, so this returns before the control handles the key; no WM_CHAR is made.
void postEnter(HWND control) {
    ::PostMessageW(control, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(control, WM_KEYUP, VK_RETURN, 0xC0000001);
}

// TBM_SETPOS moves the thumb without telling the parent, so the scroll message is sent by hand to
// run its handler.
void moveTrackbar(HWND trackbar, int position, bool vertical) {
    ::SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    ::SendMessageW(::GetParent(trackbar), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                   reinterpret_cast<LPARAM>(trackbar));
}

// CB_SETCURSEL sends no notification, so CBN_SELENDOK with the combo's id goes to the parent by
// hand.
void selectComboLine(HWND combo, int line) {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELENDOK),
                   reinterpret_cast<LPARAM>(combo));
}

// Texts longer than 4095 characters are cut short; a window that answers nothing leaves the zeroed
// buffer, an empty string.
std::wstring windowText(HWND window) {
    wchar_t buffer[4096] = {};
    ::SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> items;
    // A negative count such as CB_ERR runs the loop zero times; each buffer gets room for the
    // terminator and is trimmed back to the reported length.
    LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

int comboSelection(HWND combo) {
    // CB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> listBoxItems(HWND list) {
    std::vector<std::wstring> items;
    LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Same pattern as comboItems: length first, one extra character for the terminator, then
        // trimmed.
        LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        items.push_back(text);
    }
    return items;
}

bool isEnabled(HWND window) {
    return ::IsWindowEnabled(window) != FALSE;
}

RegistryValue readRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegistryValue value;
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    // The first query only learns the size; exists is set only when both queries succeed, and a
    // key that fails to open returns the value unchanged.
    if (::RegQueryValueExW(opened, name.c_str(), nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        if (::RegQueryValueExW(opened, name.c_str(), nullptr, &value.type, value.data.data(), &size) == ERROR_SUCCESS) {
            value.data.resize(size);
            value.exists = true;
        }
    }
    ::RegCloseKey(opened);
    return value;
}

bool writeRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                        DWORD size) {
    HKEY opened = nullptr;
    // Opens the key or creates it with any missing parents, so a value can be written under a new
    // path.
    if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool written =
        ::RegSetValueExW(opened, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    ::RegCloseKey(opened);
    return written;
}

std::vector<BYTE> textBytes(const std::wstring& text) {
    // The raw UTF-16 bytes without a terminating null: L"ab" gives 4 bytes.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

}  // namespace guitest
