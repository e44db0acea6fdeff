#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/NumericEdit.h"
#include "engine/profile/SourceProfile_1.h"
#include "gui/editors/EditorDialog.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal editor of one user source profile: name, description, simulator, network
// address and port, and per force group its check box, multiplier and sensitivity, with
// "More..." opening the advanced dialog of the first three groups. The caller decides after
// OK whether to save (isModified), and takes the name and the profile back.
class EditSourceProfileDialog : public EditorDialog {
public:
    static constexpr UINT resourceId = IDD_SOURCE_PROFILE_EDITOR;
    // Trajectory, Handling, Attitude, Effects.
    static constexpr int groupCount = 4;

    struct GroupControls {
        int check;
        int multiplier;
        int sensitivity;
        int multiplierLabel;
        int sensitivityLabel;
        int more;
    };
    static const GroupControls groupControls[groupCount];

    EditSourceProfileDialog(const std::wstring& name, const Source::Profile::SourceProfile_1& profile,
                            HWND parent = nullptr);
    // The controls and their balloon tips.
    static const std::vector<DialogTip>& toolTips();

    const std::wstring& getName() const { return name; }
    void getProfile(Source::Profile::SourceProfile_1& out) const;
    // The edited profile or name (letter case counting) differs from what the dialog opened with.
    bool isModified() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam) override;

private:
    void fillSourceList();
    void fillControls();
    void readControls();
    void updateEnabling();
    void openAdvanced(int group);
    bool isNumericEdit(int id) const;

    std::wstring originalName;
    std::wstring name;
    Source::Profile::SourceProfile_1 originalProfile;
    Source::Profile::SourceProfile_1 profile;
    HWND nameEdit;
    HWND descriptionEdit;
    HWND sourceList;
    HWND addressControl;
    core::win32::NumericEdit multiplierEdits[groupCount];
    core::win32::NumericEdit sensitivityEdits[groupCount];
    core::win32::NumericEdit portEdit;
    bool updating;
    bool advancedOpen;
};

}  // namespace GUI
