#include "gui/main/AboutDialog.h"

#include <commctrl.h>

namespace GUI {

namespace {
constexpr int iconResource = 51;
}

AboutDialog::AboutDialog(HWND /*parent*/) : CDialog(resourceId) {
    InitCommonControls();
}

BOOL AboutDialog::OnInitDialog() {
    const HINSTANCE instance = Win32xx::GetResourceHandle();
    HICON big = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconResource), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(GetHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(GetHwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SetDlgItemTextW(GetHwnd(), versionControl, Win32xx::LoadResourceString(versionString).c_str());
    return TRUE;
}

void AboutDialog::OnOK() {
    EndDialog(IDOK);
}

}  // namespace GUI
