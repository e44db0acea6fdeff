#include "gui/editors/EditSourceProfileDialog.h"

#include <commctrl.h>

#include <vector>

#include "core/util/FilePath.h"
#include "core/util/FileUtil.h"
#include "gui/editors/EditSourceProfileAdvancedDialog.h"
#include "gui/editors/EditorText.h"
#include "gui/editors/FocusedNumericEdit.h"
#include "gui/profiles/ProfileFolders.h"
#include "gui/profiles/ProfileNames.h"
#include "sources/factory/SourceIds.h"

namespace GUI {

namespace {

using Source::Profile::SourceProfile_1;

constexpr double multiplierMinimum = 0.0;
constexpr double multiplierMaximum = 20.0;
constexpr double sensitivityMinimum = 0.01;
constexpr double sensitivityMaximum = 100.0;
constexpr double portMaximum = 65535.0;
constexpr int portDigits = 5;
// The advanced dialog's equalizer: the dispatcher's tick rate and one octave between bands.
constexpr float equalizerSampleRate = 100.0f;
constexpr float equalizerSpacing = 1.0f;
const wchar_t* const advancedTitles[3] = {L"Translations", L"Rotations", L"Attitude"};

// The fields a group's controls show; the effects group keeps them apart from the others.
struct GroupValues {
    bool& enabled;
    float& mixfactor;
    float& boost;
};

GroupValues groupValues(SourceProfile_1& profile, int group) {
    if (group < 3) {
        Source::Profile::ForceGroup& g = profile.groups[group];
        return {g.enabled, g.mixfactor, g.boost};
    }
    return {profile.enabled_4, profile.mixfactor_4, profile.boost_4};
}

const std::vector<DialogTip> tips = {
    {IDC_SOURCE_EDITOR_NAME_LABEL, IDS_TIP_SOURCE_EDITOR_NAME},
    {IDC_SOURCE_EDITOR_NAME, IDS_TIP_SOURCE_EDITOR_NAME},
    {IDC_SOURCE_EDITOR_DESCRIPTION_LABEL, IDS_TIP_SOURCE_EDITOR_DESCRIPTION},
    {IDC_SOURCE_EDITOR_DESCRIPTION, IDS_TIP_SOURCE_EDITOR_DESCRIPTION},
    {IDC_SOURCE_EDITOR_SOURCE_LABEL, IDS_TIP_SOURCE_EDITOR_SOURCE},
    {IDC_SOURCE_EDITOR_SOURCE, IDS_TIP_SOURCE_EDITOR_SOURCE},
    {IDC_SOURCE_EDITOR_ADDRESS_LABEL, IDS_TIP_SOURCE_EDITOR_ADDRESS},
    {IDC_SOURCE_EDITOR_ADDRESS, IDS_TIP_SOURCE_EDITOR_ADDRESS},
    {IDC_SOURCE_EDITOR_PORT_LABEL, IDS_TIP_SOURCE_EDITOR_PORT},
    {IDC_SOURCE_EDITOR_PORT, IDS_TIP_SOURCE_EDITOR_PORT},
    {IDC_SOURCE_EDITOR_TRAJECTORY_ENABLED, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_ENABLED},
    {IDC_SOURCE_EDITOR_TRAJECTORY_ICON, IDS_TIP_TRAJECTORY_ICON},
    {IDC_SOURCE_EDITOR_TRAJECTORY_LABEL, IDS_TIP_TRAJECTORY_ICON},
    {IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER_LABEL, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER},
    {IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER},
    {IDC_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY_LABEL, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY},
    {IDC_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY},
    {IDC_SOURCE_EDITOR_TRAJECTORY_MORE, IDS_TIP_SOURCE_EDITOR_TRAJECTORY_MORE},
    {IDC_SOURCE_EDITOR_HANDLING_ENABLED, IDS_TIP_SOURCE_EDITOR_HANDLING_ENABLED},
    {IDC_SOURCE_EDITOR_HANDLING_ICON, IDS_TIP_HANDLING_ICON},
    {IDC_SOURCE_EDITOR_HANDLING_LABEL, IDS_TIP_HANDLING_ICON},
    {IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER_LABEL, IDS_TIP_SOURCE_EDITOR_HANDLING_MULTIPLIER},
    {IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER, IDS_TIP_SOURCE_EDITOR_HANDLING_MULTIPLIER},
    {IDC_SOURCE_EDITOR_HANDLING_SENSITIVITY_LABEL, IDS_TIP_SOURCE_EDITOR_HANDLING_SENSITIVITY},
    {IDC_SOURCE_EDITOR_HANDLING_SENSITIVITY, IDS_TIP_SOURCE_EDITOR_HANDLING_SENSITIVITY},
    {IDC_SOURCE_EDITOR_HANDLING_MORE, IDS_TIP_SOURCE_EDITOR_HANDLING_MORE},
    {IDC_SOURCE_EDITOR_ATTITUDE_ENABLED, IDS_TIP_SOURCE_EDITOR_ATTITUDE_ENABLED},
    {IDC_SOURCE_EDITOR_ATTITUDE_ICON, IDS_TIP_ATTITUDE_ICON},
    {IDC_SOURCE_EDITOR_ATTITUDE_LABEL, IDS_TIP_ATTITUDE_ICON},
    {IDC_SOURCE_EDITOR_ATTITUDE_MULTIPLIER_LABEL, IDS_TIP_SOURCE_EDITOR_ATTITUDE_MULTIPLIER},
    {IDC_SOURCE_EDITOR_ATTITUDE_MULTIPLIER, IDS_TIP_SOURCE_EDITOR_ATTITUDE_MULTIPLIER},
    {IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY_LABEL, IDS_TIP_SOURCE_EDITOR_ATTITUDE_SENSITIVITY},
    {IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY, IDS_TIP_SOURCE_EDITOR_ATTITUDE_SENSITIVITY},
    {IDC_SOURCE_EDITOR_ATTITUDE_MORE, IDS_TIP_SOURCE_EDITOR_ATTITUDE_MORE},
    {IDC_SOURCE_EDITOR_EFFECTS_ICON, IDS_TIP_EFFECTS_ICON},
    {IDC_SOURCE_EDITOR_EFFECTS_LABEL, IDS_TIP_EFFECTS_ICON},
    {IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER_LABEL, IDS_TIP_SOURCE_EDITOR_EFFECTS_MULTIPLIER},
    {IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER, IDS_TIP_SOURCE_EDITOR_EFFECTS_MULTIPLIER},
    {IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY_LABEL, IDS_TIP_SOURCE_EDITOR_EFFECTS_SENSITIVITY},
    {IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY, IDS_TIP_SOURCE_EDITOR_EFFECTS_SENSITIVITY},
};

}  // namespace

const EditSourceProfileDialog::GroupControls EditSourceProfileDialog::groupControls[groupCount] = {
    {IDC_SOURCE_EDITOR_TRAJECTORY_ENABLED, IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER,
     IDC_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY, IDC_SOURCE_EDITOR_TRAJECTORY_MULTIPLIER_LABEL,
     IDC_SOURCE_EDITOR_TRAJECTORY_SENSITIVITY_LABEL, IDC_SOURCE_EDITOR_TRAJECTORY_MORE},
    {IDC_SOURCE_EDITOR_HANDLING_ENABLED, IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER, IDC_SOURCE_EDITOR_HANDLING_SENSITIVITY,
     IDC_SOURCE_EDITOR_HANDLING_MULTIPLIER_LABEL, IDC_SOURCE_EDITOR_HANDLING_SENSITIVITY_LABEL,
     IDC_SOURCE_EDITOR_HANDLING_MORE},
    {IDC_SOURCE_EDITOR_ATTITUDE_ENABLED, IDC_SOURCE_EDITOR_ATTITUDE_MULTIPLIER, IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY,
     IDC_SOURCE_EDITOR_ATTITUDE_MULTIPLIER_LABEL, IDC_SOURCE_EDITOR_ATTITUDE_SENSITIVITY_LABEL,
     IDC_SOURCE_EDITOR_ATTITUDE_MORE},
    {IDC_SOURCE_EDITOR_EFFECTS_ENABLED, IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER, IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY,
     IDC_SOURCE_EDITOR_EFFECTS_MULTIPLIER_LABEL, IDC_SOURCE_EDITOR_EFFECTS_SENSITIVITY_LABEL,
     IDC_SOURCE_EDITOR_EFFECTS_MORE},
};

const std::vector<DialogTip>& EditSourceProfileDialog::toolTips() {
    return tips;
}

EditSourceProfileDialog::EditSourceProfileDialog(const std::wstring& name, const SourceProfile_1& profile, HWND parent)
    : EditorDialog(resourceId, parent),
      originalName(name),
      name(name),
      nameEdit(nullptr),
      descriptionEdit(nullptr),
      sourceList(nullptr),
      addressControl(nullptr),
      updating(false),
      advancedOpen(false) {
    Source::Profile::copySourceProfile(profile, originalProfile);
    Source::Profile::copySourceProfile(profile, this->profile);
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&classes);
}

void EditSourceProfileDialog::getProfile(SourceProfile_1& out) const {
    Source::Profile::copySourceProfile(profile, out);
}

bool EditSourceProfileDialog::isModified() const {
    return profile != originalProfile || name != originalName;
}

BOOL EditSourceProfileDialog::OnInitDialog() {
    // Setting up the controls raises their notifications: none may read them yet.
    updating = true;
    setIcons();
    const HWND effectsMore = GetDlgItem(IDC_SOURCE_EDITOR_EFFECTS_MORE);
    EnableWindow(effectsMore, FALSE);
    ShowWindow(effectsMore, SW_HIDE);

    nameEdit = GetDlgItem(IDC_SOURCE_EDITOR_NAME);
    descriptionEdit = GetDlgItem(IDC_SOURCE_EDITOR_DESCRIPTION);
    sourceList = GetDlgItem(IDC_SOURCE_EDITOR_SOURCE);
    addressControl = GetDlgItem(IDC_SOURCE_EDITOR_ADDRESS);
    SendMessageW(nameEdit, EM_LIMITTEXT, editorTextLimit, 0);
    SendMessageW(descriptionEdit, EM_LIMITTEXT, editorTextLimit, 0);

    for (int g = 0; g < groupCount; ++g) {
        multiplierEdits[g].AttachDlgItem(groupControls[g].multiplier, GetHwnd());
        multiplierEdits[g].setup(2, true, multiplierMinimum, multiplierMaximum);
        sensitivityEdits[g].AttachDlgItem(groupControls[g].sensitivity, GetHwnd());
        sensitivityEdits[g].setup(2, true, sensitivityMinimum, sensitivityMaximum);
    }
    portEdit.AttachDlgItem(IDC_SOURCE_EDITOR_PORT, GetHwnd());
    portEdit.setup(0, true, 0.0, portMaximum);
    SendMessageW(portEdit.GetHwnd(), EM_LIMITTEXT, portDigits, 0);

    fillSourceList();
    addTips(toolTips());

    fillControls();
    updateEnabling();
    // The profile then holds exactly what the controls show, and so does the reference:
    // opening and closing without a change leaves the profile unmodified.
    updating = false;
    readControls();
    Source::Profile::copySourceProfile(profile, originalProfile);
    return TRUE;
}

void EditSourceProfileDialog::fillSourceList() {
    SendMessageW(sourceList, CB_RESETCONTENT, 0, 0);
    for (int id = 0; id < Source::sourceIdCount; ++id) {
        const LRESULT line =
            SendMessageW(sourceList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Source::sourceDisplayNames[id]));
        if (line >= 0) {
            SendMessageW(sourceList, CB_SETITEMDATA, static_cast<WPARAM>(line), id);
        }
    }
}

void EditSourceProfileDialog::fillControls() {
    const bool wasUpdating = updating;
    updating = true;
    SetWindowTextW(nameEdit, name.c_str());
    SetWindowTextW(descriptionEdit, profile.description);
    const LRESULT lines = SendMessageW(sourceList, CB_GETCOUNT, 0, 0);
    for (LRESULT line = 0; line < lines; ++line) {
        if (SendMessageW(sourceList, CB_GETITEMDATA, static_cast<WPARAM>(line), 0) == profile.simid) {
            SendMessageW(sourceList, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
            break;
        }
    }
    SendMessageW(addressControl, IPM_SETADDRESS, 0,
                 MAKEIPADDRESS(profile.address[0], profile.address[1], profile.address[2], profile.address[3]));
    portEdit.setValue(profile.port);
    for (int g = 0; g < groupCount; ++g) {
        const GroupValues values = groupValues(profile, g);
        CheckDlgButton(GetHwnd(), groupControls[g].check, values.enabled ? BST_CHECKED : BST_UNCHECKED);
        multiplierEdits[g].setValue(values.mixfactor);
        sensitivityEdits[g].setValue(values.boost);
    }
    updating = wasUpdating;
}

void EditSourceProfileDialog::readControls() {
    if (updating) {
        return;
    }
    name = readEditorText(nameEdit);
    setEditorDescription(profile.description, readEditorText(descriptionEdit));
    DWORD address = 0;
    SendMessageW(addressControl, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    profile.address[0] = static_cast<std::uint8_t>(FIRST_IPADDRESS(address));
    profile.address[1] = static_cast<std::uint8_t>(SECOND_IPADDRESS(address));
    profile.address[2] = static_cast<std::uint8_t>(THIRD_IPADDRESS(address));
    profile.address[3] = static_cast<std::uint8_t>(FOURTH_IPADDRESS(address));
    // The edit keeps its value within 0 to 65535.
    const double port = portEdit.value < 0.0 ? 0.0 : (portEdit.value > portMaximum ? portMaximum : portEdit.value);
    profile.port = static_cast<std::uint16_t>(port);
    const LRESULT line = SendMessageW(sourceList, CB_GETCURSEL, 0, 0);
    if (line >= 0) {
        const LRESULT id = SendMessageW(sourceList, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
        if (Source::isValidSourceId(id)) {
            profile.simid = static_cast<std::int32_t>(id);
        }
    }
    for (int g = 0; g < groupCount; ++g) {
        const GroupValues values = groupValues(profile, g);
        values.enabled = IsDlgButtonChecked(GetHwnd(), groupControls[g].check) == BST_CHECKED;
        values.mixfactor = static_cast<float>(multiplierEdits[g].value);
        values.boost = static_cast<float>(sensitivityEdits[g].value);
    }
}

void EditSourceProfileDialog::updateEnabling() {
    const bool network = (Source::getSourceCapabilities(profile.simid) & Source::CAPABILITY_NETWORK_ADDRESS) != 0;
    EnableWindow(addressControl, network ? TRUE : FALSE);
    EnableWindow(portEdit.GetHwnd(), network ? TRUE : FALSE);
    for (int g = 0; g < groupCount; ++g) {
        const GroupControls& controls = groupControls[g];
        const BOOL on = IsDlgButtonChecked(GetHwnd(), controls.check) == BST_CHECKED ? TRUE : FALSE;
        for (int id : {controls.multiplier, controls.sensitivity}) {
            SendDlgItemMessageW(GetHwnd(), id, EM_SETREADONLY, on ? FALSE : TRUE, 0);
        }
        for (int id :
             {controls.multiplier, controls.sensitivity, controls.multiplierLabel, controls.sensitivityLabel}) {
            EnableWindow(GetDlgItem(id), on);
        }
        // The effects group has no advanced dialog: its "More..." stays hidden.
        if (g < 3) {
            EnableWindow(GetDlgItem(controls.more), on);
        }
    }
}

bool EditSourceProfileDialog::isNumericEdit(int id) const {
    if (id == IDC_SOURCE_EDITOR_PORT) {
        return true;
    }
    for (const GroupControls& controls : groupControls) {
        if (id == controls.multiplier || id == controls.sensitivity) {
            return true;
        }
    }
    return false;
}

BOOL EditSourceProfileDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    bool changed = false;
    if (id == IDC_SOURCE_EDITOR_NAME || id == IDC_SOURCE_EDITOR_DESCRIPTION) {
        changed = notification == EN_UPDATE;
    } else if (id == IDC_SOURCE_EDITOR_SOURCE) {
        changed = notification == CBN_SELENDOK;
    } else if (isNumericEdit(id)) {
        changed = notification == EN_CHANGE;
    } else {
        for (int g = 0; g < groupCount; ++g) {
            if (id == groupControls[g].check) {
                changed = true;
            } else if (id == groupControls[g].more && g < 3 && notification == BN_CLICKED) {
                openAdvanced(g);
                return TRUE;
            }
        }
    }
    if (!changed) {
        return FALSE;
    }
    readControls();
    updateEnabling();
    return TRUE;
}

LRESULT EditSourceProfileDialog::OnNotify(WPARAM /*wParam*/, LPARAM lParam) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_SOURCE_EDITOR_ADDRESS && header->code == IPN_FIELDCHANGED) {
        readControls();
        updateEnabling();
    }
    return 0;
}

void EditSourceProfileDialog::openAdvanced(int group) {
    if (advancedOpen) {
        return;
    }
    advancedOpen = true;
    Source::Profile::ForceGroup& values = profile.groups[group];
    constexpr int axes = EditSourceProfileAdvancedDialog::axisCount;
    float gains[EditSourceProfileAdvancedDialog::gainCount];
    for (int band = 0; band < EditSourceProfileAdvancedDialog::bandCount; ++band) {
        for (int axis = 0; axis < axes; ++axis) {
            gains[band * axes + axis] = values.equalizer[band][axis];
        }
    }
    EditSourceProfileAdvancedDialog dialog(equalizerSampleRate, equalizerSpacing, advancedTitles[group], gains,
                                           values.multiplier_pos, values.multiplier_neg, GetHwnd());
    // z_mixfactor has no control there and passes through unchanged.
    if (dialog.DoModal() == IDOK) {
        for (int axis = 0; axis < axes; ++axis) {
            values.multiplier_pos[axis] = dialog.getPositive()[axis];
            values.multiplier_neg[axis] = dialog.getNegative()[axis];
            for (int band = 0; band < EditSourceProfileAdvancedDialog::bandCount; ++band) {
                values.equalizer[band][axis] = dialog.getGain(band, axis);
            }
        }
    }
    advancedOpen = false;
}

void EditSourceProfileDialog::OnOK() {
    std::vector<core::win32::NumericEdit*> edits = {&portEdit};
    for (int g = 0; g < groupCount; ++g) {
        edits.push_back(&multiplierEdits[g]);
        edits.push_back(&sensitivityEdits[g]);
    }
    if (readFocusedNumericEdit(edits)) {
        readControls();
        updateEnabling();
    }
    if (!isValidProfileName(name, L"spr")) {
        messageBox(L"Only valid file names supported", MB_ICONERROR);
        return;
    }
    if (portEdit.value > portMaximum) {
        messageBox(L"Port has to be between 0 and 65535.", MB_ICONERROR);
        return;
    }
    if (!core::util::sameFileName(name, originalName) && core::util::FilePath(getSourceProfilePath(name, false)).exists() &&
        messageBox(L"Profile renamed. This name already exists. Overwrite?", MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return;
    }
    EndDialog(IDOK);
}

}  // namespace GUI
