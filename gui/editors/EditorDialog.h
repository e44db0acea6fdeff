#pragma once

#include <windows.h>

#include <vector>

#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"

namespace GUI {

// A control of a dialog and the string-table text of its balloon tip.
struct DialogTip {
    int control;
    UINT text;
};

// What the editors' modal dialogs share: the owner they are shown with, the program's icon
// and one balloon tool-tip for their controls.
class EditorDialog : public Win32xx::CDialog {
public:
    EditorDialog(UINT resourceId, HWND owner);

    // Shown with the parent given here, or else with the owner given at construction.
    INT_PTR DoModal(HWND parent = nullptr) override;

    HWND getToolTipWindow() const { return toolTip.GetHwnd(); }

protected:
    // Gives the dialog the program's icon.
    void setIcons();
    // Creates the tool-tip and registers each control with its text.
    void addTips(const std::vector<DialogTip>& tips);
    // A message box of this dialog, with an empty caption.
    int messageBox(const wchar_t* text, UINT flags);

private:
    core::win32::ToolTip toolTip;
    HWND owner;
};

}  // namespace GUI
