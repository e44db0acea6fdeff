#pragma once

#include <windows.h>

namespace GUI {

// Gives a dialog window the large and the small picture of an icon resource of the program.
void setDialogIcons(HWND dialog, int iconResource);

}  // namespace GUI
