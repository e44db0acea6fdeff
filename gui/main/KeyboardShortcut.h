#pragma once

#include <cstdint>

namespace GUI {

// Whether one low-level keyboard event is the Start/Stop shortcut Ctrl+Alt+F9: a key-down
// (WM_KEYDOWN, with hook code HC_ACTION) of F9 while both Ctrl and Alt are held. Which Ctrl
// and which Alt key is held does not matter; key-up and system-key messages never count.
bool isStartStopShortcut(int hookCode, std::uintptr_t message, std::uint32_t virtualKey, bool controlDown,
                         bool altDown);

}  // namespace GUI
