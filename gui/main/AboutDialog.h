#pragma once

#include "core/win32/kit/CDialog.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal About box: the program's icon and name and its version text.
class AboutDialog : public Win32xx::CDialog {
public:
    static constexpr UINT resourceId = IDD_ABOUT;
    static constexpr int versionControl = IDC_ABOUT_VERSION;
    static constexpr UINT versionString = IDS_VERSION;

    explicit AboutDialog(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

}  // namespace GUI
