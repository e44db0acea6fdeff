#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/profile/MorvaProfile_2.h"
#include "gui/editors/EditorDialog.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal editor of one user seat profile: its name, its description and its five gains
// on trackbars that show percentages. The caller decides after OK whether to save
// (isModified), and takes the name and the profile back.
class EditMorvaProfileDialog : public EditorDialog {
public:
    static constexpr UINT resourceId = IDD_MORVA_PROFILE_EDITOR;
    static constexpr int gainCount = 5;
    // The trackbars and their percent labels, in the order of the dialog.
    static const int trackbarIds[gainCount];
    static const int percentIds[gainCount];

    EditMorvaProfileDialog(const std::wstring& name, const Morva::Profile::MorvaProfile_2& profile,
                           HWND parent = nullptr);
    // The controls and their balloon tips.
    static const std::vector<DialogTip>& toolTips();

    const std::wstring& getName() const { return name; }
    void getProfile(Morva::Profile::MorvaProfile_2& out) const;
    // The edited profile or name (letter case counting) differs from what the dialog opened with.
    bool isModified() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fillControls();
    void readControls();

    std::wstring originalName;
    std::wstring name;
    Morva::Profile::MorvaProfile_2 originalProfile;
    Morva::Profile::MorvaProfile_2 profile;
    HWND nameEdit;
    HWND descriptionEdit;
    bool updating;
};

}  // namespace GUI
