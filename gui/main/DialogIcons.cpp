#include "gui/main/DialogIcons.h"

#include <commctrl.h>

#include <memory>

#include "core/win32/kit/CWnd.h"

namespace GUI {

namespace {

// The two pictures a window shows; destroyed with the window, which only borrows them.
struct WindowIcons {
    WindowIcons(HICON big, HICON small) : big(big), small(small) {}
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    HICON big;
    HICON small;
    ~WindowIcons() {
        if (big != nullptr) {
            DestroyIcon(big);
        }
        if (small != nullptr) {
            DestroyIcon(small);
        }
    }
};

constexpr UINT_PTR iconsSubclass = 1;

LRESULT CALLBACK releaseIconsWithWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data) {
    if (message != WM_NCDESTROY) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
    const std::unique_ptr<WindowIcons> icons(reinterpret_cast<WindowIcons*>(data));
    RemoveWindowSubclass(window, releaseIconsWithWindow, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

HICON loadIcon(int iconResource, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(Win32xx::GetResourceHandle(), MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

}  // namespace

void setDialogIcons(HWND dialog, int iconResource) {
    auto icons = std::make_unique<WindowIcons>(loadIcon(iconResource, SM_CXICON, SM_CYICON),
                                               loadIcon(iconResource, SM_CXSMICON, SM_CYSMICON));
    DWORD_PTR data = 0;
    std::unique_ptr<WindowIcons> previous;
    if (GetWindowSubclass(dialog, releaseIconsWithWindow, iconsSubclass, &data)) {
        previous.reset(reinterpret_cast<WindowIcons*>(data));  // freed once the new ones are shown
    }
    if (!SetWindowSubclass(dialog, releaseIconsWithWindow, iconsSubclass, reinterpret_cast<DWORD_PTR>(icons.get()))) {
        previous.release();  // still the window's: nothing would release the new ones
        return;
    }
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons->big));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons->small));
    icons.release();  // the window's now, until WM_NCDESTROY
}

}  // namespace GUI
