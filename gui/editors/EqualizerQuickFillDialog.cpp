#include "gui/editors/EqualizerQuickFillDialog.h"

#include "gui/editors/FocusedNumericEdit.h"

namespace GUI {

namespace {

constexpr double slopeLimit = 5.0;
// From 100 / 2^7 to 50 Hz, the frequencies of the bands.
constexpr double lowestFrequency = 0.78125;
constexpr double highestFrequency = 50.0;

const std::vector<DialogTip> tips = {
    {IDC_QUICK_FILL_LEFT_SLOPE, IDS_TIP_QUICK_FILL_LEFT_SLOPE},
    {IDC_QUICK_FILL_LEFT_SLOPE_LABEL, IDS_TIP_QUICK_FILL_LEFT_SLOPE},
    {IDC_QUICK_FILL_LEFT_FREQUENCY, IDS_TIP_QUICK_FILL_LEFT_FREQUENCY},
    {IDC_QUICK_FILL_LEFT_FREQUENCY_LABEL, IDS_TIP_QUICK_FILL_LEFT_FREQUENCY},
    {IDC_QUICK_FILL_RIGHT_SLOPE, IDS_TIP_QUICK_FILL_RIGHT_SLOPE},
    {IDC_QUICK_FILL_RIGHT_SLOPE_LABEL, IDS_TIP_QUICK_FILL_RIGHT_SLOPE},
    {IDC_QUICK_FILL_RIGHT_FREQUENCY, IDS_TIP_QUICK_FILL_RIGHT_FREQUENCY},
    {IDC_QUICK_FILL_RIGHT_FREQUENCY_LABEL, IDS_TIP_QUICK_FILL_RIGHT_FREQUENCY},
};

}  // namespace

const std::vector<DialogTip>& EqualizerQuickFillDialog::toolTips() {
    return tips;
}

EqualizerQuickFillDialog::EqualizerQuickFillDialog(HWND parent)
    : EditorDialog(resourceId, parent), initialising(false) {}

BOOL EqualizerQuickFillDialog::OnInitDialog() {
    initialising = true;
    setIcons();
    leftSlopeEdit.AttachDlgItem(IDC_QUICK_FILL_LEFT_SLOPE, GetHwnd());
    leftEndEdit.AttachDlgItem(IDC_QUICK_FILL_LEFT_FREQUENCY, GetHwnd());
    rightSlopeEdit.AttachDlgItem(IDC_QUICK_FILL_RIGHT_SLOPE, GetHwnd());
    rightStartEdit.AttachDlgItem(IDC_QUICK_FILL_RIGHT_FREQUENCY, GetHwnd());
    leftSlopeEdit.setup(2, false, -slopeLimit, slopeLimit);
    rightSlopeEdit.setup(2, false, -slopeLimit, slopeLimit);
    leftEndEdit.setup(2, true, lowestFrequency, highestFrequency);
    rightStartEdit.setup(2, true, lowestFrequency, highestFrequency);
    leftSlopeEdit.setValue(fill.leftSlope);
    leftEndEdit.setValue(fill.leftEnd);
    rightSlopeEdit.setValue(fill.rightSlope);
    rightStartEdit.setValue(fill.rightStart);
    addTips(toolTips());
    initialising = false;
    return TRUE;
}

void EqualizerQuickFillDialog::readEdits() {
    if (initialising) {
        return;
    }
    fill.leftEnd = static_cast<float>(leftEndEdit.value);
    fill.leftSlope = static_cast<float>(leftSlopeEdit.value);
    fill.rightStart = static_cast<float>(rightStartEdit.value);
    fill.rightSlope = static_cast<float>(rightSlopeEdit.value);
}

BOOL EqualizerQuickFillDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    if (HIWORD(wParam) == EN_CHANGE) {
        readEdits();
        return TRUE;
    }
    return FALSE;
}

void EqualizerQuickFillDialog::OnOK() {
    if (readFocusedNumericEdit({&leftSlopeEdit, &leftEndEdit, &rightSlopeEdit, &rightStartEdit})) {
        readEdits();
    }
    EndDialog(IDOK);
}

}  // namespace GUI
