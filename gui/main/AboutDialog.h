#pragma once

#include "core/win32/kit/CDialog.h"

namespace GUI {

// The modal About box: the program's icon and name and its version text.
class AboutDialog : public Win32xx::CDialog {
public:
    static constexpr UINT resourceId = 52;
    static constexpr int versionControl = 1001;
    static constexpr UINT versionString = 2054;

    explicit AboutDialog(HWND parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

}  // namespace GUI
