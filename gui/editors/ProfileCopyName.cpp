#include "gui/editors/ProfileCopyName.h"

namespace GUI {

std::wstring findCopyName(const std::wstring& name, const std::function<bool(const std::wstring&)>& taken) {
    const std::wstring base = name + L" Copy";
    std::wstring candidate = base;
    for (unsigned n = 2; taken(candidate); ++n) {
        candidate = base + L" " + std::to_wstring(n);
    }
    return candidate;
}

}  // namespace GUI
