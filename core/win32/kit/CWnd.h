#pragma once

#include <windows.h>

#include <string>

namespace Win32xx {

// The module whose resources the kit loads (the executable).
HINSTANCE GetResourceHandle();
// The string-table text with that id; empty when there is none.
std::wstring LoadResourceString(UINT id);

// A window object. It either creates its window (and destroys it with itself) or attaches
// to an existing one, such as a dialog's control, by subclassing it. Every window known to
// the kit is found again from its handle, so that a parent can hand its children's
// WM_COMMAND and WM_NOTIFY notifications back to their objects (OnMessageReflect).
class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetHwnd() const { return hwnd; }
    operator HWND() const { return hwnd; }
    bool IsWindow() const { return hwnd != nullptr && ::IsWindow(hwnd); }

    // Creates the window from PreRegisterClass and PreCreate.
    virtual HWND Create(HWND parent = nullptr);
    HWND CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId);
    // Subclasses an existing window; the object does not destroy it.
    bool Attach(HWND window);
    bool AttachDlgItem(UINT id, HWND dialog);
    // Undoes Attach, or gives up ownership of a created window.
    HWND Detach();
    // Destroys a created window, detaches an attached one.
    void Destroy();

    std::wstring GetText() const;
    void SetText(const std::wstring& text) const;

    // The object of a window known to the kit, or null.
    static CWnd* FromHandle(HWND window);

    // The window procedure; overrides end with WndProcDefault.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    // A notification that the parent hands back to this child. A nonzero result means
    // handled: the parent then stops and returns it.
    virtual LRESULT OnMessageReflect(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void PreRegisterClass(WNDCLASSW& windowClass);
    virtual void PreCreate(CREATESTRUCTW& createStruct);
    virtual int OnCreate(CREATESTRUCTW& createStruct);
    virtual void OnDestroy();
    // Commands of menus and of children that did not handle their reflection: TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNotify(WPARAM wParam, LPARAM lParam);

    LRESULT WndProcDefault(UINT message, WPARAM wParam, LPARAM lParam);
    // The original procedure of an attached window, else DefWindowProcW.
    LRESULT FinalWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Hands WM_COMMAND / WM_NOTIFY of a known child to its object; true when it handled them.
    static bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Binding used by CDialog, whose windows are made by the dialog manager.
    void BindHandle(HWND window);
    void UnbindHandle();

private:
    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Subclass(HWND window);

    HWND hwnd;
    WNDPROC previousProc;
    bool owned;
};

}  // namespace Win32xx
