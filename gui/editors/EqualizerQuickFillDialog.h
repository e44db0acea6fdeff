#pragma once

#include <windows.h>

#include "core/win32/NumericEdit.h"
#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"
#include "gui/editors/EqualizerQuickFill.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The small modal dialog that fills one equalizer from two ramps. Every opening starts
// from the default ramps (both slopes 0: every gain 1).
class EqualizerQuickFillDialog : public Win32xx::CDialog {
public:
    static constexpr UINT resourceId = IDD_EQUALIZER_QUICK_FILL;

    explicit EqualizerQuickFillDialog(HWND parent = nullptr);

    INT_PTR DoModal(HWND parent = nullptr) override;

    // The ramps as edited.
    const EqualizerQuickFill& getFill() const { return fill; }
    HWND getToolTipWindow() const { return toolTip.GetHwnd(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void readEdits();

    EqualizerQuickFill fill;
    core::win32::NumericEdit leftEndEdit;
    core::win32::NumericEdit leftSlopeEdit;
    core::win32::NumericEdit rightStartEdit;
    core::win32::NumericEdit rightSlopeEdit;
    bool initialising;
    core::win32::ToolTip toolTip;
    HWND owner;
};

}  // namespace GUI
