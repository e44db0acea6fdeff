#include "gui/editors/FocusedNumericEdit.h"

namespace GUI {

bool readFocusedNumericEdit(const std::vector<core::win32::NumericEdit*>& edits) {
    const HWND focus = ::GetFocus();
    if (focus == nullptr) {
        return false;
    }
    for (core::win32::NumericEdit* edit : edits) {
        if (edit->GetHwnd() == focus) {
            edit->readText();
            return true;
        }
    }
    return false;
}

}  // namespace GUI
