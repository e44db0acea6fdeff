#pragma once

#include <windows.h>

#include <string>

#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"
#include "engine/profile/MorvaProfile_2.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal editor of one user seat profile: its name, its description and its five gains
// on trackbars that show percentages. The caller decides after OK whether to save
// (isModified), and takes the name and the profile back.
class EditMorvaProfileDialog : public Win32xx::CDialog {
public:
    static constexpr UINT resourceId = IDD_MORVA_PROFILE_EDITOR;
    static constexpr int gainCount = 5;
    // The trackbars and their percent labels, in the order of the dialog.
    static const int trackbarIds[gainCount];
    static const int percentIds[gainCount];

    EditMorvaProfileDialog(const std::wstring& name, const Morva::Profile::MorvaProfile_2& profile,
                           HWND parent = nullptr);

    // Shown with the parent given here, or else with the one given at construction.
    INT_PTR DoModal(HWND parent = nullptr) override;

    const std::wstring& getName() const { return name; }
    void getProfile(Morva::Profile::MorvaProfile_2& out) const;
    // The edited profile or name (letter case counting) differs from what the dialog opened with.
    bool isModified() const;
    HWND getToolTipWindow() const { return toolTip.GetHwnd(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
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
    core::win32::ToolTip toolTip;
    HWND owner;
};

}  // namespace GUI
