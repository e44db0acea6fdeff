#pragma once

#include <windows.h>

#include <vector>

#include "core/win32/NumericEdit.h"
#include "gui/editors/EditorDialog.h"
#include "gui/editors/EqualizerQuickFill.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The small modal dialog that fills one equalizer from two ramps. Every opening starts
// from the default ramps (both slopes 0: every gain 1).
class EqualizerQuickFillDialog : public EditorDialog {
public:
    static constexpr UINT resourceId = IDD_EQUALIZER_QUICK_FILL;

    explicit EqualizerQuickFillDialog(HWND parent = nullptr);
    // The controls and their balloon tips.
    static const std::vector<DialogTip>& toolTips();

    // The ramps as edited.
    const EqualizerQuickFill& getFill() const { return fill; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void readEdits();

    EqualizerQuickFill fill;
    core::win32::NumericEdit leftEndEdit;
    core::win32::NumericEdit leftSlopeEdit;
    core::win32::NumericEdit rightStartEdit;
    core::win32::NumericEdit rightSlopeEdit;
    bool initialising;
};

}  // namespace GUI
