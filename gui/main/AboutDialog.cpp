#include "gui/main/AboutDialog.h"

#include <commctrl.h>

#include "gui/main/DialogIcons.h"

namespace GUI {

namespace {
constexpr int iconResource = IDI_MORVA;
}

AboutDialog::AboutDialog(HWND /*parent*/) : CDialog(resourceId) {
    InitCommonControls();
}

BOOL AboutDialog::OnInitDialog() {
    setDialogIcons(GetHwnd(), iconResource);
    SetDlgItemTextW(GetHwnd(), versionControl, Win32xx::LoadResourceString(versionString).c_str());
    return TRUE;
}

void AboutDialog::OnOK() {
    EndDialog(IDOK);
}

}  // namespace GUI
