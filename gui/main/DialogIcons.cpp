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
// The window property that holds its WindowIcons.
const wchar_t* const iconsProperty = L"MorvaDialogIcons";

std::unique_ptr<WindowIcons> takeIcons(HWND window) {
    return std::unique_ptr<WindowIcons>(static_cast<WindowIcons*>(RemovePropW(window, iconsProperty)));
}

LRESULT CALLBACK releaseIconsWithWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR /*data*/) {
    if (message != WM_NCDESTROY) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
    const std::unique_ptr<WindowIcons> icons = takeIcons(window);  // after the window's own handling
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
    // Without the hook nothing would release them: the window keeps what it has.
    if (!SetWindowSubclass(dialog, releaseIconsWithWindow, iconsSubclass, 0)) {
        return;
    }
    // Freed once the new ones are shown.
    std::unique_ptr<WindowIcons> previous(static_cast<WindowIcons*>(GetPropW(dialog, iconsProperty)));
    if (!SetPropW(dialog, iconsProperty, icons.get())) {
        previous.release();  // still the window's
        return;
    }
    const WindowIcons* const shown = icons.release();
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(shown->big));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shown->small));
}

}  // namespace GUI
