#pragma once

#include <windows.h>

#include <vector>

#include "gui/profiles/ProfileNames.h"

namespace GUI {

// Shows the entries as the combo box's lines and selects the line matching target, or the
// first line when there is no target or none matches. An empty list selects nothing.
void showProfileLines(HWND combo, const std::vector<ProfileEntry>& entries, const ProfileEntry* target);

}  // namespace GUI
