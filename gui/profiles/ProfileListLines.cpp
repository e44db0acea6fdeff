#include "gui/profiles/ProfileListLines.h"

namespace GUI {

void showProfileLines(HWND combo, const std::vector<ProfileEntry>& entries, const ProfileEntry* target) {
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const ProfileEntry& entry : entries) {
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entryLineText(entry).c_str()));
    }
    if (entries.empty()) {
        return;
    }
    size_t line = 0;
    if (target != nullptr) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entriesMatch(entries[i], *target)) {
                line = i;
                break;
            }
        }
    }
    ::SendMessageW(combo, CB_SETCURSEL, line, 0);
}

}  // namespace GUI
