#include "core/win32/kit/CWnd.h"

#include <map>
#include <mutex>

namespace Win32xx {

namespace {

const wchar_t defaultClassName[] = L"Win32xx::CWnd";

std::mutex& mapLock() {
    static std::mutex lock;
    return lock;
}

std::map<HWND, CWnd*>& windowMap() {
    static std::map<HWND, CWnd*> map;
    return map;
}

// The object whose window this thread is creating; taken by its first message.
thread_local CWnd* creatingObject = nullptr;

}  // namespace

HINSTANCE GetResourceHandle() {
    return ::GetModuleHandleW(nullptr);
}

std::wstring LoadResourceString(UINT id) {
    const wchar_t* text = nullptr;
    int length = ::LoadStringW(GetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
        return std::wstring();
    }
    return std::wstring(text, static_cast<size_t>(length));
}

CWnd::CWnd() : hwnd(nullptr), previousProc(nullptr), owned(false) {}

CWnd::~CWnd() {
    Destroy();
}

CWnd* CWnd::FromHandle(HWND window) {
    std::lock_guard<std::mutex> guard(mapLock());
    auto found = windowMap().find(window);
    return found == windowMap().end() ? nullptr : found->second;
}

void CWnd::BindHandle(HWND window) {
    hwnd = window;
    std::lock_guard<std::mutex> guard(mapLock());
    windowMap()[window] = this;
}

void CWnd::UnbindHandle() {
    if (hwnd != nullptr) {
        std::lock_guard<std::mutex> guard(mapLock());
        auto found = windowMap().find(hwnd);
        if (found != windowMap().end() && found->second == this) {
            windowMap().erase(found);
        }
    }
    hwnd = nullptr;
    previousProc = nullptr;
    owned = false;
}

void CWnd::PreRegisterClass(WNDCLASSW&) {}

void CWnd::PreCreate(CREATESTRUCTW&) {}

int CWnd::OnCreate(CREATESTRUCTW&) {
    return 0;
}

void CWnd::OnDestroy() {}

BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}

LRESULT CWnd::OnNotify(WPARAM, LPARAM) {
    return 0;
}

LRESULT CWnd::OnMessageReflect(UINT, WPARAM, LPARAM) {
    return 0;
}

HWND CWnd::Create(HWND parent) {
    WNDCLASSW windowClass{};
    PreRegisterClass(windowClass);
    CREATESTRUCTW cs{};
    cs.hwndParent = parent;
    cs.x = CW_USEDEFAULT;
    cs.y = CW_USEDEFAULT;
    cs.cx = CW_USEDEFAULT;
    cs.cy = CW_USEDEFAULT;
    cs.style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    PreCreate(cs);
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = windowClass.lpszClassName != nullptr ? windowClass.lpszClassName : defaultClassName;
    }
    if (windowClass.lpszClassName == nullptr) {
        windowClass.lpszClassName = cs.lpszClass;
    }
    // Classes that the kit registers run StaticWindowProc from the first message on.
    WNDCLASSW existing{};
    if (!::GetClassInfoW(GetResourceHandle(), cs.lpszClass, &existing) &&
        !::GetClassInfoW(nullptr, cs.lpszClass, &existing)) {
        windowClass.lpfnWndProc = StaticWindowProc;
        windowClass.hInstance = GetResourceHandle();
        if (windowClass.hCursor == nullptr) {
            windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        }
        if (windowClass.hbrBackground == nullptr) {
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        }
        ::RegisterClassW(&windowClass);
    }
    return CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                    cs.hwndParent, cs.hMenu);
}

HWND CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId) {
    if (hwnd != nullptr) {
        return nullptr;
    }
    CWnd* outer = creatingObject;
    creatingObject = this;
    HWND created = ::CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                                     GetResourceHandle(), nullptr);
    creatingObject = outer;
    if (created == nullptr) {
        UnbindHandle();
        return nullptr;
    }
    if (hwnd == nullptr) {
        // A class of the system or of a control library: subclass it now.
        Subclass(created);
    }
    owned = true;
    return hwnd;
}

bool CWnd::Subclass(HWND window) {
    BindHandle(window);
    previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWindowProc)));
    return previousProc != nullptr;
}

bool CWnd::Attach(HWND window) {
    if (window == nullptr || hwnd != nullptr || FromHandle(window) != nullptr) {
        return false;
    }
    owned = false;
    return Subclass(window);
}

bool CWnd::AttachDlgItem(UINT id, HWND dialog) {
    return Attach(::GetDlgItem(dialog, static_cast<int>(id)));
}

HWND CWnd::Detach() {
    HWND window = hwnd;
    if (window != nullptr && previousProc != nullptr) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    }
    UnbindHandle();
    return window;
}

void CWnd::Destroy() {
    if (hwnd == nullptr) {
        return;
    }
    if (owned && ::IsWindow(hwnd)) {
        ::DestroyWindow(hwnd);  // WM_NCDESTROY unbinds
    }
    if (hwnd != nullptr) {
        Detach();
    }
}

std::wstring CWnd::GetText() const {
    if (hwnd == nullptr) {
        return std::wstring();
    }
    int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = ::GetWindowTextW(hwnd, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

void CWnd::SetText(const std::wstring& text) const {
    if (hwnd != nullptr) {
        ::SetWindowTextW(hwnd, text.c_str());
    }
}

bool CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = nullptr;
    if (message == WM_COMMAND) {
        child = reinterpret_cast<HWND>(lParam);
    } else if (message == WM_NOTIFY && lParam != 0) {
        child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    }
    if (child == nullptr) {
        return false;
    }
    CWnd* object = FromHandle(child);
    if (object == nullptr) {
        return false;
    }
    result = object->OnMessageReflect(message, wParam, lParam);
    return result != 0;
}

LRESULT CWnd::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return WndProcDefault(message, wParam, lParam);
}

LRESULT CWnd::WndProcDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (OnCreate(*reinterpret_cast<CREATESTRUCTW*>(lParam)) < 0) {
                return -1;
            }
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        case WM_COMMAND: {
            LRESULT result = 0;
            if (ReflectToChild(message, wParam, lParam, result)) {
                return result;
            }
            if (OnCommand(wParam, lParam)) {
                return 0;
            }
            break;
        }
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (ReflectToChild(message, wParam, lParam, result)) {
                return result;
            }
            result = OnNotify(wParam, lParam);
            if (result != 0) {
                return result;
            }
            break;
        }
        default:
            break;
    }
    return FinalWindowProc(message, wParam, lParam);
}

LRESULT CWnd::FinalWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (previousProc != nullptr) {
        return ::CallWindowProcW(previousProc, hwnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = FromHandle(window);
    if (object == nullptr) {
        object = creatingObject;
        if (object == nullptr) {
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
        creatingObject = nullptr;
        object->BindHandle(window);
    }
    LRESULT result = object->WndProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        if (object->previousProc != nullptr) {
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->previousProc));
        }
        object->UnbindHandle();
    }
    return result;
}

}  // namespace Win32xx
