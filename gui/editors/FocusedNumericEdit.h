#pragma once

#include <vector>

#include "core/win32/NumericEdit.h"

namespace GUI {

// A numeric edit takes its typed text only when it loses the focus. Enter closes a dialog
// with the focus still in the edit: before OK reads the controls, the focused edit of
// edits reads its text as its kill-focus would. True when one of them had the focus.
bool readFocusedNumericEdit(const std::vector<core::win32::NumericEdit*>& edits);

}  // namespace GUI
