#include "gui/app/MorvaApp.h"

#include "core/log/Log.h"
#include "gui/main/KeyboardShortcut.h"
#include "gui/profiles/ProfileFolders.h"

namespace {
HHOOK keyboardHook = nullptr;

bool createDefaultFolders() {
    return GUI::createUserProfileFolders();
}

bool isKeyDown(int key) {
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}
}  // namespace

MorvaApp::MorvaApp(bool start, bool virtualSeat) : MorvaApp(start, virtualSeat, &createDefaultFolders) {}

MorvaApp::MorvaApp(bool start, bool virtualSeat, FolderCreator folderCreator)
    : mainFrame(start, virtualSeat), createFolders(folderCreator) {}

MorvaApp::~MorvaApp() {
    releaseSystemKeyboardHook();
    // The frame, and with it the main dialog, which stops and joins a running thread,
    // go next as members.
}

MorvaApp* MorvaApp::getMorvaApp() {
    return dynamic_cast<MorvaApp*>(Win32xx::CWinApp::GetApp());
}

BOOL MorvaApp::InitInstance() {
    if (!createFolders()) {
        MORVA_LOG_WARNING("MorvaApp::InitInstance", "Failed to create user profile folders");
        MessageBoxW(nullptr, L"Failed to create user profile folders", L"ERROR", MB_ICONERROR);
        return FALSE;
    }
    initSystemKeyboardHook();
    mainFrame.Create(nullptr);
    if (!mainFrame.IsWindow()) {
        MORVA_LOG_WARNING("MorvaApp::InitInstance", "Failed to create main Frame");
        MessageBoxW(nullptr, L"Failed to create main Frame", L"ERROR", MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

void initSystemKeyboardHook() {
    if (keyboardHook != nullptr) {
        return;
    }
    const HMODULE module = GetModuleHandleW(nullptr);
    if (module == nullptr) {
        MORVA_LOG_WARNING("initSystemKeyboardHook", "Unable to listen to keyboard shortcuts");
        return;
    }
    keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, &systemKeyboardHookProc, module, 0);
}

LRESULT CALLBACK systemKeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == WM_KEYDOWN) {
        const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (GUI::isStartStopShortcut(code, wParam, event->vkCode, isKeyDown(VK_CONTROL), isKeyDown(VK_MENU))) {
            MorvaApp* app = MorvaApp::getMorvaApp();
            if (app != nullptr && !app->getMainFrame().getMainDialog().isBusy()) {
                app->getMainFrame().getMainDialog().OnButtonStartStop();
            }
        }
    }
    return CallNextHookEx(keyboardHook, code, wParam, lParam);
}

void releaseSystemKeyboardHook() {
    if (keyboardHook != nullptr) {
        UnhookWindowsHookEx(keyboardHook);
        keyboardHook = nullptr;
    }
}

bool isSystemKeyboardHookInstalled() {
    return keyboardHook != nullptr;
}
