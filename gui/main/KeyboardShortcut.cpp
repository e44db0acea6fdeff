#include "gui/main/KeyboardShortcut.h"

namespace GUI {

namespace {
constexpr int hookAction = 0;                     // HC_ACTION
constexpr std::uintptr_t keyDownMessage = 0x100;  // WM_KEYDOWN
constexpr std::uint32_t keyF9 = 0x78;             // VK_F9
}  // namespace

bool isStartStopShortcut(int hookCode, std::uintptr_t message, std::uint32_t virtualKey, bool controlDown,
                         bool altDown) {
    return hookCode == hookAction && message == keyDownMessage && virtualKey == keyF9 && controlDown && altDown;
}

}  // namespace GUI
