#include "gui/editors/DialogTips.h"

namespace GUI {

void addDialogTips(core::win32::ToolTip& toolTip, HWND dialog, const std::vector<DialogTip>& tips) {
    toolTip.create(dialog);
    const HINSTANCE instance = Win32xx::GetResourceHandle();
    for (const DialogTip& tip : tips) {
        if (HWND control = ::GetDlgItem(dialog, tip.control)) {
            toolTip.addTool(control, instance, tip.text);
        }
    }
}

}  // namespace GUI
