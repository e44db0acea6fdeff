#include "gui/editors/EditSourceProfileAdvancedDialog.h"

#include <commctrl.h>

#include <vector>

#include "gui/editors/EqualizerQuickFillDialog.h"
#include "gui/editors/FocusedNumericEdit.h"

namespace GUI {

namespace {

constexpr double multiplierMinimum = 0.0;
constexpr double multiplierMaximum = 20.0;

const UINT equalizerTips[EditSourceProfileAdvancedDialog::axisCount] = {
    IDS_TIP_ADVANCED_LATERAL_EQUALIZER, IDS_TIP_ADVANCED_LONGITUDINAL_EQUALIZER, IDS_TIP_ADVANCED_VERTICAL_EQUALIZER};
const int equalizerLabels[EditSourceProfileAdvancedDialog::axisCount] = {IDC_ADVANCED_LATERAL_EQUALIZER_LABEL,
                                                                         IDC_ADVANCED_LONGITUDINAL_EQUALIZER_LABEL,
                                                                         IDC_ADVANCED_VERTICAL_EQUALIZER_LABEL};

std::vector<DialogTip> advancedTips() {
    using Dialog = EditSourceProfileAdvancedDialog;
    std::vector<DialogTip> tips = {
        {IDC_ADVANCED_LEFT, IDS_TIP_ADVANCED_LEFT},
        {IDC_ADVANCED_LEFT_LABEL, IDS_TIP_ADVANCED_LEFT},
        {IDC_ADVANCED_RIGHT, IDS_TIP_ADVANCED_RIGHT},
        {IDC_ADVANCED_RIGHT_LABEL, IDS_TIP_ADVANCED_RIGHT},
        {IDC_ADVANCED_BACK, IDS_TIP_ADVANCED_BACK},
        {IDC_ADVANCED_BACK_LABEL, IDS_TIP_ADVANCED_BACK},
        {IDC_ADVANCED_FRONT, IDS_TIP_ADVANCED_FRONT},
        {IDC_ADVANCED_FRONT_LABEL, IDS_TIP_ADVANCED_FRONT},
        {IDC_ADVANCED_UP, IDS_TIP_ADVANCED_UP},
        {IDC_ADVANCED_UP_LABEL, IDS_TIP_ADVANCED_UP},
        {IDC_ADVANCED_DOWN, IDS_TIP_ADVANCED_DOWN},
        {IDC_ADVANCED_DOWN_LABEL, IDS_TIP_ADVANCED_DOWN},
        {IDC_ADVANCED_COPY_LABEL_1, IDS_TIP_ADVANCED_COPY},
        {IDC_ADVANCED_COPY_1, IDS_TIP_ADVANCED_COPY},
        {IDC_ADVANCED_COPY_LABEL_2, IDS_TIP_ADVANCED_COPY},
        {IDC_ADVANCED_COPY_2, IDS_TIP_ADVANCED_COPY},
    };
    for (int axis = 0; axis < Dialog::axisCount; ++axis) {
        tips.push_back({equalizerLabels[axis], equalizerTips[axis]});
        for (int band = 0; band < Dialog::bandCount; ++band) {
            tips.push_back({Dialog::sliderIds[axis][band], equalizerTips[axis]});
            tips.push_back({Dialog::frequencyLabelIds[axis][band], IDS_TIP_ADVANCED_FREQUENCY});
            tips.push_back({Dialog::gainLabelIds[axis][band], IDS_TIP_ADVANCED_GAIN});
        }
        tips.push_back({Dialog::resetIds[axis], IDS_TIP_ADVANCED_RESET});
        tips.push_back({Dialog::quickFillIds[axis], IDS_TIP_ADVANCED_QUICK_FILL});
    }
    return tips;
}

}  // namespace

const int EditSourceProfileAdvancedDialog::sliderIds[axisCount][bandCount] = {
    {IDC_ADVANCED_LATERAL_SLIDER_0, IDC_ADVANCED_LATERAL_SLIDER_1, IDC_ADVANCED_LATERAL_SLIDER_2,
     IDC_ADVANCED_LATERAL_SLIDER_3, IDC_ADVANCED_LATERAL_SLIDER_4, IDC_ADVANCED_LATERAL_SLIDER_5,
     IDC_ADVANCED_LATERAL_SLIDER_6},
    {IDC_ADVANCED_LONGITUDINAL_SLIDER_0, IDC_ADVANCED_LONGITUDINAL_SLIDER_1, IDC_ADVANCED_LONGITUDINAL_SLIDER_2,
     IDC_ADVANCED_LONGITUDINAL_SLIDER_3, IDC_ADVANCED_LONGITUDINAL_SLIDER_4, IDC_ADVANCED_LONGITUDINAL_SLIDER_5,
     IDC_ADVANCED_LONGITUDINAL_SLIDER_6},
    {IDC_ADVANCED_VERTICAL_SLIDER_0, IDC_ADVANCED_VERTICAL_SLIDER_1, IDC_ADVANCED_VERTICAL_SLIDER_2,
     IDC_ADVANCED_VERTICAL_SLIDER_3, IDC_ADVANCED_VERTICAL_SLIDER_4, IDC_ADVANCED_VERTICAL_SLIDER_5,
     IDC_ADVANCED_VERTICAL_SLIDER_6},
};
const int EditSourceProfileAdvancedDialog::gainLabelIds[axisCount][bandCount] = {
    {IDC_ADVANCED_LATERAL_GAIN_0, IDC_ADVANCED_LATERAL_GAIN_1, IDC_ADVANCED_LATERAL_GAIN_2, IDC_ADVANCED_LATERAL_GAIN_3,
     IDC_ADVANCED_LATERAL_GAIN_4, IDC_ADVANCED_LATERAL_GAIN_5, IDC_ADVANCED_LATERAL_GAIN_6},
    {IDC_ADVANCED_LONGITUDINAL_GAIN_0, IDC_ADVANCED_LONGITUDINAL_GAIN_1, IDC_ADVANCED_LONGITUDINAL_GAIN_2,
     IDC_ADVANCED_LONGITUDINAL_GAIN_3, IDC_ADVANCED_LONGITUDINAL_GAIN_4, IDC_ADVANCED_LONGITUDINAL_GAIN_5,
     IDC_ADVANCED_LONGITUDINAL_GAIN_6},
    {IDC_ADVANCED_VERTICAL_GAIN_0, IDC_ADVANCED_VERTICAL_GAIN_1, IDC_ADVANCED_VERTICAL_GAIN_2,
     IDC_ADVANCED_VERTICAL_GAIN_3, IDC_ADVANCED_VERTICAL_GAIN_4, IDC_ADVANCED_VERTICAL_GAIN_5,
     IDC_ADVANCED_VERTICAL_GAIN_6},
};
const int EditSourceProfileAdvancedDialog::frequencyLabelIds[axisCount][bandCount] = {
    {IDC_ADVANCED_LATERAL_FREQUENCY_0, IDC_ADVANCED_LATERAL_FREQUENCY_1, IDC_ADVANCED_LATERAL_FREQUENCY_2,
     IDC_ADVANCED_LATERAL_FREQUENCY_3, IDC_ADVANCED_LATERAL_FREQUENCY_4, IDC_ADVANCED_LATERAL_FREQUENCY_5,
     IDC_ADVANCED_LATERAL_FREQUENCY_6},
    {IDC_ADVANCED_LONGITUDINAL_FREQUENCY_0, IDC_ADVANCED_LONGITUDINAL_FREQUENCY_1,
     IDC_ADVANCED_LONGITUDINAL_FREQUENCY_2, IDC_ADVANCED_LONGITUDINAL_FREQUENCY_3,
     IDC_ADVANCED_LONGITUDINAL_FREQUENCY_4, IDC_ADVANCED_LONGITUDINAL_FREQUENCY_5,
     IDC_ADVANCED_LONGITUDINAL_FREQUENCY_6},
    {IDC_ADVANCED_VERTICAL_FREQUENCY_0, IDC_ADVANCED_VERTICAL_FREQUENCY_1, IDC_ADVANCED_VERTICAL_FREQUENCY_2,
     IDC_ADVANCED_VERTICAL_FREQUENCY_3, IDC_ADVANCED_VERTICAL_FREQUENCY_4, IDC_ADVANCED_VERTICAL_FREQUENCY_5,
     IDC_ADVANCED_VERTICAL_FREQUENCY_6},
};
const int EditSourceProfileAdvancedDialog::quickFillIds[axisCount] = {
    IDC_ADVANCED_LATERAL_QUICK_FILL, IDC_ADVANCED_LONGITUDINAL_QUICK_FILL, IDC_ADVANCED_VERTICAL_QUICK_FILL};
const int EditSourceProfileAdvancedDialog::resetIds[axisCount] = {
    IDC_ADVANCED_LATERAL_RESET, IDC_ADVANCED_LONGITUDINAL_RESET, IDC_ADVANCED_VERTICAL_RESET};
const int EditSourceProfileAdvancedDialog::multiplierIds[2 * axisCount] = {
    IDC_ADVANCED_RIGHT, IDC_ADVANCED_FRONT, IDC_ADVANCED_UP, IDC_ADVANCED_LEFT, IDC_ADVANCED_BACK, IDC_ADVANCED_DOWN};

const std::vector<DialogTip>& EditSourceProfileAdvancedDialog::toolTips() {
    static const std::vector<DialogTip> tips = advancedTips();
    return tips;
}

EditSourceProfileAdvancedDialog::EditSourceProfileAdvancedDialog(float sampleRate, float spacing,
                                                                 const std::wstring& groupName,
                                                                 const float gainValues[gainCount],
                                                                 const float positiveValues[axisCount],
                                                                 const float negativeValues[axisCount], HWND parent)
    : EditorDialog(resourceId, parent),
      sampleRate(sampleRate),
      spacing(spacing),
      groupName(groupName),
      updating(false) {
    for (int i = 0; i < gainCount; ++i) {
        gains[i] = gainValues[i];
    }
    for (int axis = 0; axis < axisCount; ++axis) {
        positive[axis] = positiveValues[axis];
        negative[axis] = negativeValues[axis];
    }
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
}

BOOL EditSourceProfileAdvancedDialog::OnInitDialog() {
    updating = true;
    setIcons();
    SetWindowTextW(GetHwnd(), (GetText() + L" " + groupName).c_str());

    for (int i = 0; i < 2 * axisCount; ++i) {
        core::win32::NumericEdit& edit = multiplierEdits[i];
        edit.AttachDlgItem(multiplierIds[i], GetHwnd());
        edit.setup(2, true, multiplierMinimum, multiplierMaximum);
        edit.setValue(i < axisCount ? positive[i] : negative[i - axisCount]);
    }

    const auto ticks = EqualizerScale::tickPositions();
    for (int axis = 0; axis < axisCount; ++axis) {
        for (int band = 0; band < bandCount; ++band) {
            const HWND slider = GetDlgItem(sliderIds[axis][band]);
            SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, EqualizerScale::lastPosition));
            for (int tick : ticks) {
                SendMessageW(slider, TBM_SETTIC, 0, tick);
            }
            const float frequency = EqualizerScale::bandFrequency(sampleRate, spacing, band);
            SetDlgItemTextW(GetHwnd(), frequencyLabelIds[axis][band], EqualizerScale::frequencyText(frequency).c_str());
        }
    }
    moveSliders();
    updating = false;
    // Each gain comes back rounded to a slider step.
    readControls();
    addTips(toolTips());
    return TRUE;
}

void EditSourceProfileAdvancedDialog::readControls() {
    if (updating) {
        return;
    }
    for (int axis = 0; axis < axisCount; ++axis) {
        for (int band = 0; band < bandCount; ++band) {
            const LRESULT position = SendDlgItemMessageW(GetHwnd(), sliderIds[axis][band], TBM_GETPOS, 0, 0);
            gains[band * axisCount + axis] = EqualizerScale::gain(static_cast<int>(position));
        }
        positive[axis] = static_cast<float>(multiplierEdits[axis].value);
        negative[axis] = static_cast<float>(multiplierEdits[axis + axisCount].value);
    }
    writeGainLabels();
}

void EditSourceProfileAdvancedDialog::writeGainLabels() {
    for (int axis = 0; axis < axisCount; ++axis) {
        for (int band = 0; band < bandCount; ++band) {
            SetDlgItemTextW(GetHwnd(), gainLabelIds[axis][band], EqualizerScale::gainText(getGain(band, axis)).c_str());
        }
    }
}

void EditSourceProfileAdvancedDialog::moveSliders() {
    const bool wasUpdating = updating;
    updating = true;
    for (int axis = 0; axis < axisCount; ++axis) {
        for (int band = 0; band < bandCount; ++band) {
            SendDlgItemMessageW(GetHwnd(), sliderIds[axis][band], TBM_SETPOS, TRUE,
                                EqualizerScale::position(getGain(band, axis)));
        }
    }
    updating = wasUpdating;
    writeGainLabels();
}

bool EditSourceProfileAdvancedDialog::isSlider(HWND control) const {
    if (control == nullptr) {
        return false;
    }
    const int id = GetDlgCtrlID(control);
    for (const auto& axis : sliderIds) {
        for (int slider : axis) {
            if (slider == id) {
                return true;
            }
        }
    }
    return false;
}

void EditSourceProfileAdvancedDialog::copyEqualizer(int fromAxis, int toAxis) {
    for (int band = 0; band < bandCount; ++band) {
        gains[band * axisCount + toAxis] = gains[band * axisCount + fromAxis];
    }
    moveSliders();
}

void EditSourceProfileAdvancedDialog::quickFill(int axis) {
    EqualizerQuickFillDialog dialog(GetHwnd());
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const auto filled = dialog.getFill().gains();
    for (int band = 0; band < bandCount; ++band) {
        gains[band * axisCount + axis] = filled[static_cast<size_t>(band)];
    }
    moveSliders();
}

INT_PTR EditSourceProfileAdvancedDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && isSlider(reinterpret_cast<HWND>(lParam))) {
        readControls();
        return TRUE;
    }
    return DialogProcDefault(message, wParam, lParam);
}

BOOL EditSourceProfileAdvancedDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    for (int i = 0; i < 2 * axisCount; ++i) {
        if (id == multiplierIds[i]) {
            if (notification == EN_CHANGE) {
                readControls();
            }
            return TRUE;
        }
    }
    if (notification != BN_CLICKED) {
        return FALSE;
    }
    for (int axis = 0; axis < axisCount; ++axis) {
        if (id == resetIds[axis]) {
            for (int band = 0; band < bandCount; ++band) {
                gains[band * axisCount + axis] = 1.0f;
            }
            moveSliders();
            return TRUE;
        }
        if (id == quickFillIds[axis]) {
            quickFill(axis);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT EditSourceProfileAdvancedDialog::OnNotify(WPARAM /*wParam*/, LPARAM lParam) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != UDN_DELTAPOS) {
        return 0;
    }
    const bool backwards = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta < 0;
    // An arrow copies toward the box it points at.
    if (header->idFrom == IDC_ADVANCED_COPY_1) {
        backwards ? copyEqualizer(1, 0) : copyEqualizer(0, 1);
    } else if (header->idFrom == IDC_ADVANCED_COPY_2) {
        backwards ? copyEqualizer(2, 1) : copyEqualizer(1, 2);
    }
    return 0;
}

void EditSourceProfileAdvancedDialog::OnOK() {
    std::vector<core::win32::NumericEdit*> edits;
    for (core::win32::NumericEdit& edit : multiplierEdits) {
        edits.push_back(&edit);
    }
    if (readFocusedNumericEdit(edits)) {
        readControls();
    }
    EndDialog(IDOK);
}

}  // namespace GUI
