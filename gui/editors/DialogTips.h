#pragma once

#include <windows.h>

#include <vector>

#include "core/win32/ToolTip.h"

namespace GUI {

// A control of a dialog and the string-table text of its balloon tip.
struct DialogTip {
    int control;
    UINT text;
};

// Creates the dialog's balloon tool-tip and registers each control with its text.
void addDialogTips(core::win32::ToolTip& toolTip, HWND dialog, const std::vector<DialogTip>& tips);

}  // namespace GUI
