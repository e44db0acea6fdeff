#include "tests/gui/harness/GuiDriver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include "core/win32/kit/CWnd.h"

namespace guitest {

namespace {

std::wstring className(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

bool ownVisibleTopLevel(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId() && ::IsWindowVisible(window);
}

template <typename Match>
struct TopLevelSearch {
    Match* match;
    HWND found;
};

// A callback by name: on 32-bit a lambda converts only to a cdecl pointer.
template <typename Match>
BOOL CALLBACK matchTopLevel(HWND window, LPARAM parameter) {
    auto* s = reinterpret_cast<TopLevelSearch<Match>*>(parameter);
    if (ownVisibleTopLevel(window) && (*s->match)(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

template <typename Match>
HWND findTopLevel(Match match) {
    TopLevelSearch<Match> search{&match, nullptr};
    ::EnumWindows(matchTopLevel<Match>, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <typename Match>
HWND waitFor(Match match, DWORD timeoutMs) {
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    do {
        HWND found = findTopLevel(match);
        if (found != nullptr) {
            return found;
        }
        ::Sleep(20);
    } while (::GetTickCount64() < end);
    return nullptr;
}

bool hasChildOfClass(HWND parent, const wchar_t* name) {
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
    if (className(window) != L"#32770") {
        return false;
    }
    if (::GetDlgItem(window, 0xFFFF) != nullptr) {
        return true;
    }
    return Win32xx::CWnd::FromHandle(window) == nullptr && !hasChildOfClass(window, L"Edit") &&
           !hasChildOfClass(window, L"ComboBox") && !hasChildOfClass(window, L"ComboBoxEx32") &&
           !hasChildOfClass(window, L"SysListView32");
}

std::wstring messageBoxText(HWND box) {
    HWND text = ::GetDlgItem(box, 0xFFFF);
    if (text != nullptr) {
        return windowText(text);
    }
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
    const LRESULT length = ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
    return length > 0 ? std::wstring(path) : std::wstring();
}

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
    thread = std::thread([this, script]() {
        script();
        ::InterlockedExchange(&done, 1);
    });
}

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

void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

namespace {

// A message-only window of the calling thread that notes the settle marker.
thread_local bool markerSeen = false;

LRESULT CALLBACK markerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 0x5E7) {
        markerSeen = true;
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND markerWindow() {
    thread_local HWND window = nullptr;
    if (window == nullptr || !::IsWindow(window)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = markerProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"guitest::settle";
        ::RegisterClassW(&windowClass);
        window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
    }
    return window;
}

}  // namespace

bool settle(DWORD timeoutMs) {
    markerSeen = false;
    if (!::PostMessageW(markerWindow(), WM_APP + 0x5E7, 0, 0)) {
        return false;
    }
    return pumpUntil([] { return markerSeen; }, timeoutMs);
}

HWND waitForWindow(const std::wstring& caption, DWORD timeoutMs) {
    return waitFor([&](HWND window) { return windowText(window) == caption; }, timeoutMs);
}

bool waitForWindowGone(HWND window, DWORD timeoutMs) {
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (::IsWindow(window)) {
        if (::GetTickCount64() >= end) {
            return false;
        }
        ::Sleep(20);
    }
    return true;
}

bool cancelOpenWindows(DWORD timeoutMs) {
    // The dialog that takes input is the enabled one: a modal dialog disables its owner.
    const auto isOpenDialog = [](HWND window) { return className(window) == L"#32770" && ::IsWindowEnabled(window); };
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (HWND dialog = findTopLevel(isOpenDialog)) {
        if (::GetTickCount64() >= end) {
            return false;
        }
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        waitForWindowGone(dialog, 500);
    }
    return true;
}

HWND needWindow(const std::wstring& caption, DWORD timeoutMs) {
    const HWND window = waitForWindow(caption, timeoutMs);
    if (window == nullptr) {
        ADD_FAILURE() << "no window \"" << std::string(caption.begin(), caption.end()) << "\" showed up";
        cancelOpenWindows();
    }
    return window;
}

MessageBoxAnswer answerMessageBox(int button, DWORD timeoutMs) {
    MessageBoxAnswer answer;
    HWND box = waitFor(isMessageBox, timeoutMs);
    if (box == nullptr) {
        return answer;
    }
    // The box may still be making its controls: it shows itself once they are there.
    const ULONGLONG ready = ::GetTickCount64() + timeoutMs;
    while (!(::IsWindowVisible(box) && ::GetDlgItem(box, button) != nullptr) && ::GetTickCount64() < ready) {
        ::Sleep(5);  // poll until the box is up
    }
    answer.found = true;
    answer.caption = windowText(box);
    answer.text = messageBoxText(box);
    answer.hasYes = ::GetDlgItem(box, IDYES) != nullptr;
    answer.hasNo = ::GetDlgItem(box, IDNO) != nullptr;
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
    waitForWindowGone(box, timeoutMs);
    return answer;
}

HWND waitForMessageBox(DWORD timeoutMs) {
    return waitFor(isMessageBox, timeoutMs);
}

bool noMessageBox(DWORD waitMs) {
    return waitFor(isMessageBox, waitMs) == nullptr;
}

bool answerOpenFileDialog(const std::wstring& caption, const std::wstring& folder,
                          const std::vector<std::wstring>& names, DWORD timeoutMs) {
    HWND dialog = waitForWindow(caption, timeoutMs);
    if (dialog == nullptr) {
        return false;
    }
    // The dialog is ready once its file-name edit is there.
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (fileNameEdit(dialog) == nullptr && ::GetTickCount64() < end) {
        ::Sleep(10);  // poll until the edit is made
    }
    if (names.empty()) {
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        return waitForWindowGone(dialog, timeoutMs);
    }
    HWND edit = fileNameEdit(dialog);
    if (edit == nullptr) {
        return false;
    }
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    // Wait until the dialog shows that folder.
    while (!sameFolder(currentFolder(dialog), folder) && ::GetTickCount64() < end) {
        ::Sleep(10);  // poll until it has moved there
    }
    std::wstring chosen;
    if (names.size() == 1) {
        chosen = names[0];
    } else {
        for (const std::wstring& name : names) {
            chosen += L"\"" + name + L"\" ";
        }
    }
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return waitForWindowGone(dialog, timeoutMs);
}

void clickButton(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void typeText(HWND control, const std::wstring& text) {
    for (wchar_t c : text) {
        ::SendMessageW(control, WM_CHAR, static_cast<WPARAM>(c), 1);
    }
}

void postClick(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void focusControl(HWND dialog, HWND control) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void typeInto(HWND dialog, HWND edit, const std::wstring& text) {
    focusControl(dialog, edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    typeText(edit, text);
}

void postEnter(HWND control) {
    ::PostMessageW(control, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageW(control, WM_KEYUP, VK_RETURN, 0xC0000001);
}

void moveTrackbar(HWND trackbar, int position, bool vertical) {
    ::SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    ::SendMessageW(::GetParent(trackbar), vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                   reinterpret_cast<LPARAM>(trackbar));
}

void selectComboLine(HWND combo, int line) {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELENDOK),
                   reinterpret_cast<LPARAM>(combo));
}

std::wstring windowText(HWND window) {
    wchar_t buffer[4096] = {};
    ::SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> items;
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
    return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> listBoxItems(HWND list) {
    std::vector<std::wstring> items;
    LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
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
    if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool written =
        ::RegSetValueExW(opened, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    ::RegCloseKey(opened);
    return written;
}

std::vector<BYTE> textBytes(const std::wstring& text) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

}  // namespace guitest
