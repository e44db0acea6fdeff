#pragma once

#include <windows.h>

namespace GUI {

// Gives a dialog window the large and the small picture of an icon resource of the program.
// The pictures are destroyed when the window is; a second call replaces and frees the first.
void setDialogIcons(HWND dialog, int iconResource);

}  // namespace GUI
