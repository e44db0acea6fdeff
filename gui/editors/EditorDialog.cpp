#include "gui/editors/EditorDialog.h"

#include "gui/main/DialogIcons.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

EditorDialog::EditorDialog(UINT resourceId, HWND owner) : CDialog(resourceId), owner(owner) {}

INT_PTR EditorDialog::DoModal(HWND parent) {
    return CDialog::DoModal(parent != nullptr ? parent : owner);
}

void EditorDialog::setIcons() {
    setDialogIcons(GetHwnd(), IDI_MORVA);
}

void EditorDialog::addTips(const std::vector<DialogTip>& tips) {
    toolTip.create(GetHwnd());
    const HINSTANCE instance = Win32xx::GetResourceHandle();
    for (const DialogTip& tip : tips) {
        if (HWND control = GetDlgItem(tip.control)) {
            toolTip.addTool(control, instance, tip.text);
        }
    }
}

int EditorDialog::messageBox(const wchar_t* text, UINT flags) {
    return MessageBoxW(GetHwnd(), text, L"", flags);
}

}  // namespace GUI
