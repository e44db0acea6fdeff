#include "gui/editors/EditMorvaProfileDialog.h"

#include <commctrl.h>

#include "core/util/FilePath.h"
#include "core/util/FileUtil.h"
#include "gui/editors/EditorText.h"
#include "gui/editors/SeatGainScale.h"
#include "gui/profiles/ProfileFolders.h"
#include "gui/profiles/ProfileNames.h"

namespace GUI {

namespace {

using Morva::Profile::MorvaProfile_2;

struct Gain {
    float MorvaProfile_2::*field;
    SeatGainScale scale;
};

// In the order of trackbarIds.
const Gain gains[EditMorvaProfileDialog::gainCount] = {
    {&MorvaProfile_2::sensitivity_gain,
     SeatGainScale(Morva::Profile::sensitivityMinimum, Morva::Profile::sensitivityMaximum)},
    {&MorvaProfile_2::overall_gain, SeatGainScale(Morva::Profile::gainMinimum, Morva::Profile::gainMaximum)},
    {&MorvaProfile_2::shortforce_gain, SeatGainScale(Morva::Profile::gainMinimum, Morva::Profile::gainMaximum)},
    {&MorvaProfile_2::longforce_gain, SeatGainScale(Morva::Profile::gainMinimum, Morva::Profile::gainMaximum)},
    {&MorvaProfile_2::holdingforce_gain,
     SeatGainScale(Morva::Profile::holdingForceMinimum, Morva::Profile::holdingForceMaximum)},
};

const std::vector<DialogTip> tips = {
    {IDC_MORVA_EDITOR_NAME_LABEL, IDS_TIP_MORVA_EDITOR_NAME},
    {IDC_MORVA_EDITOR_NAME, IDS_TIP_MORVA_EDITOR_NAME},
    {IDC_MORVA_EDITOR_DESCRIPTION_LABEL, IDS_TIP_MORVA_EDITOR_DESCRIPTION},
    {IDC_MORVA_EDITOR_DESCRIPTION, IDS_TIP_MORVA_EDITOR_DESCRIPTION},
    {IDC_MORVA_EDITOR_SENSITIVITY_LABEL, IDS_TIP_MORVA_EDITOR_SENSITIVITY},
    {IDC_MORVA_EDITOR_SENSITIVITY, IDS_TIP_MORVA_EDITOR_SENSITIVITY},
    {IDC_MORVA_EDITOR_OVERALL_LABEL, IDS_TIP_MORVA_EDITOR_OVERALL},
    {IDC_MORVA_EDITOR_OVERALL, IDS_TIP_MORVA_EDITOR_OVERALL},
    {IDC_MORVA_EDITOR_SHORT_LABEL, IDS_TIP_MORVA_EDITOR_SHORT},
    {IDC_MORVA_EDITOR_SHORT, IDS_TIP_MORVA_EDITOR_SHORT},
    {IDC_MORVA_EDITOR_LONG_LABEL, IDS_TIP_MORVA_EDITOR_LONG},
    {IDC_MORVA_EDITOR_LONG, IDS_TIP_MORVA_EDITOR_LONG},
    {IDC_MORVA_EDITOR_HOLDING_LABEL, IDS_TIP_MORVA_EDITOR_HOLDING},
    {IDC_MORVA_EDITOR_HOLDING, IDS_TIP_MORVA_EDITOR_HOLDING},
};

}  // namespace

const int EditMorvaProfileDialog::trackbarIds[gainCount] = {IDC_MORVA_EDITOR_SENSITIVITY, IDC_MORVA_EDITOR_OVERALL,
                                                            IDC_MORVA_EDITOR_SHORT, IDC_MORVA_EDITOR_LONG,
                                                            IDC_MORVA_EDITOR_HOLDING};
const int EditMorvaProfileDialog::percentIds[gainCount] = {
    IDC_MORVA_EDITOR_SENSITIVITY_PERCENT, IDC_MORVA_EDITOR_OVERALL_PERCENT, IDC_MORVA_EDITOR_SHORT_PERCENT,
    IDC_MORVA_EDITOR_LONG_PERCENT, IDC_MORVA_EDITOR_HOLDING_PERCENT};

const std::vector<DialogTip>& EditMorvaProfileDialog::toolTips() {
    return tips;
}

EditMorvaProfileDialog::EditMorvaProfileDialog(const std::wstring& name, const MorvaProfile_2& profile, HWND parent)
    : EditorDialog(resourceId, parent),
      originalName(name),
      name(name),
      nameEdit(nullptr),
      descriptionEdit(nullptr),
      updating(false) {
    Morva::Profile::copyMorvaProfile(profile, originalProfile);
    Morva::Profile::copyMorvaProfile(profile, this->profile);
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
}

void EditMorvaProfileDialog::getProfile(MorvaProfile_2& out) const {
    Morva::Profile::copyMorvaProfile(profile, out);
}

bool EditMorvaProfileDialog::isModified() const {
    return profile != originalProfile || name != originalName;
}

BOOL EditMorvaProfileDialog::OnInitDialog() {
    setIcons();
    nameEdit = GetDlgItem(IDC_MORVA_EDITOR_NAME);
    descriptionEdit = GetDlgItem(IDC_MORVA_EDITOR_DESCRIPTION);
    SendMessageW(nameEdit, EM_LIMITTEXT, editorTextLimit, 0);
    SendMessageW(descriptionEdit, EM_LIMITTEXT, editorTextLimit, 0);
    for (int id : trackbarIds) {
        SendDlgItemMessageW(GetHwnd(), id, TBM_SETRANGE, FALSE, MAKELPARAM(0, SeatGainScale::lastPosition));
    }
    fillControls();
    // The profile then holds exactly what the trackbars can show, and so does the reference:
    // opening and closing without a change leaves the profile unmodified.
    readControls();
    Morva::Profile::copyMorvaProfile(profile, originalProfile);
    addTips(toolTips());
    return TRUE;
}

void EditMorvaProfileDialog::fillControls() {
    updating = true;
    SetWindowTextW(nameEdit, name.c_str());
    SetWindowTextW(descriptionEdit, profile.description);
    for (int i = 0; i < gainCount; ++i) {
        const int position = gains[i].scale.position(profile.*gains[i].field);
        SendDlgItemMessageW(GetHwnd(), trackbarIds[i], TBM_SETPOS, TRUE, position);
    }
    updating = false;
}

void EditMorvaProfileDialog::readControls() {
    if (updating) {
        return;
    }
    name = readEditorText(nameEdit);
    setEditorDescription(profile.description, readEditorText(descriptionEdit));
    for (int i = 0; i < gainCount; ++i) {
        const int position = static_cast<int>(SendDlgItemMessageW(GetHwnd(), trackbarIds[i], TBM_GETPOS, 0, 0));
        profile.*gains[i].field = gains[i].scale.value(position);
        SetDlgItemTextW(GetHwnd(), percentIds[i], SeatGainScale::percentText(profile.*gains[i].field).c_str());
    }
}

INT_PTR EditMorvaProfileDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL) {
        readControls();
        return TRUE;
    }
    return DialogProcDefault(message, wParam, lParam);
}

BOOL EditMorvaProfileDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    const int id = LOWORD(wParam);
    if ((id == IDC_MORVA_EDITOR_NAME || id == IDC_MORVA_EDITOR_DESCRIPTION) && HIWORD(wParam) == EN_UPDATE) {
        readControls();
        return TRUE;
    }
    return FALSE;
}

void EditMorvaProfileDialog::OnOK() {
    if (!isValidProfileName(name, L"mpr")) {
        messageBox(L"Only valid file names are supported", MB_ICONERROR);
        return;
    }
    if (!core::util::sameFileName(name, originalName) && core::util::FilePath(getMorvaProfilePath(name, false)).exists() &&
        messageBox(L"Profile renamed. This name already exists. Overwrite?", MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return;
    }
    EndDialog(IDOK);
}

}  // namespace GUI
