#pragma once

#include <windows.h>

namespace GUI {

// Gives a list the font of the profile lists ("Lucida Console", height 12, made from the
// control's own) and an item height of 16, the first time only; font receives the handle,
// which its owner deletes.
void setListFontOnce(HWND combo, HFONT& font);

}  // namespace GUI
