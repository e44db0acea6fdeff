#include "core/win32/kit/CFrame.h"

#include "core/win32/kit/RegistryValue.h"

namespace Win32xx {

namespace {

std::wstring settingsKey(const std::wstring& keyName) {
    return L"Software\\" + keyName + L"\\Frame Settings";
}

}  // namespace

CFrame::CFrame() : view(nullptr), menuId(0), menu(nullptr), initValues{{0, 0, 0, 0}, SW_SHOW, false, false} {}

CFrame::~CFrame() {
    Destroy();
    if (menu != nullptr && !::IsMenu(menu)) {
        menu = nullptr;
    }
}

bool CFrame::LoadRegistrySettings(const std::wstring& name) {
    keyName = name;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, settingsKey(keyName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD top = 0, left = 0, width = 0, height = 0, statusBar = 0, toolBar = 0;
    bool complete = ReadRegistryDword(key, L"Top", top) && ReadRegistryDword(key, L"Left", left) &&
                    ReadRegistryDword(key, L"Width", width) && ReadRegistryDword(key, L"Height", height);
    ReadRegistryDword(key, L"Statusbar", statusBar);
    ReadRegistryDword(key, L"Toolbar", toolBar);
    ::RegCloseKey(key);
    if (!complete) {
        return false;
    }
    int x = static_cast<int>(left);
    int y = static_cast<int>(top);
    initValues.position = RECT{x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
    initValues.showStatusBar = statusBar != 0;
    initValues.showToolBar = toolBar != 0;
    return true;
}

bool CFrame::SaveRegistrySettings() {
    if (keyName.empty() || GetHwnd() == nullptr) {
        return false;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!::GetWindowPlacement(GetHwnd(), &placement)) {
        return false;
    }
    const RECT& r = placement.rcNormalPosition;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, settingsKey(keyName).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool written = WriteRegistryDword(key, L"Top", static_cast<DWORD>(r.top)) &&
                   WriteRegistryDword(key, L"Left", static_cast<DWORD>(r.left)) &&
                   WriteRegistryDword(key, L"Width", static_cast<DWORD>(r.right - r.left)) &&
                   WriteRegistryDword(key, L"Height", static_cast<DWORD>(r.bottom - r.top)) &&
                   WriteRegistryDword(key, L"Statusbar", 0) && WriteRegistryDword(key, L"Toolbar", 0);
    ::RegCloseKey(key);
    return written;
}

void CFrame::PreRegisterClass(WNDCLASSW& windowClass) {
    windowClass.lpszClassName = L"Win32xx::CFrame";
    windowClass.style = CS_DBLCLKS;
}

void CFrame::PreCreate(CREATESTRUCTW& cs) {
    const RECT& r = initValues.position;
    if (r.right > r.left && r.bottom > r.top) {
        cs.x = r.left;
        cs.y = r.top;
        cs.cx = r.right - r.left;
        cs.cy = r.bottom - r.top;
    }
    cs.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
}

int CFrame::OnCreate(CREATESTRUCTW&) {
    if (menuId != 0) {
        menu = ::LoadMenuW(GetResourceHandle(), MAKEINTRESOURCEW(menuId));
        if (menu != nullptr) {
            ::SetMenu(GetHwnd(), menu);
        }
    }
    if (view != nullptr && view->GetHwnd() == nullptr) {
        view->Create(GetHwnd());
    }
    RecalcLayout();
    return 0;
}

void CFrame::RecalcLayout() {
    if (view == nullptr || view->GetHwnd() == nullptr) {
        return;
    }
    RECT client{};
    ::GetClientRect(GetHwnd(), &client);
    ::SetWindowPos(view->GetHwnd(), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_SHOWWINDOW);
}

LRESULT CFrame::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return WndProcDefault(message, wParam, lParam);
}

LRESULT CFrame::WndProcDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            RecalcLayout();
            return 0;
        case WM_SETFOCUS:
            if (view != nullptr && view->GetHwnd() != nullptr) {
                ::SetFocus(view->GetHwnd());
            }
            return 0;
        case WM_CLOSE:
            SaveRegistrySettings();
            ::DestroyWindow(GetHwnd());
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            break;
        default:
            break;
    }
    return CWnd::WndProcDefault(message, wParam, lParam);
}

}  // namespace Win32xx
