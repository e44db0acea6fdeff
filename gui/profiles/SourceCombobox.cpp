#include "gui/profiles/SourceCombobox.h"

#include <algorithm>

#include "core/win32/kit/RegistryValue.h"
#include "gui/profiles/ProfileListFont.h"
#include "gui/profiles/ProfileRegistry.h"
#include "sources/factory/SourceIds.h"

namespace GUI {

SourceCombobox::SourceCombobox() : font(nullptr) {}

SourceCombobox::~SourceCombobox() {
    Destroy();
    if (font != nullptr) {
        ::DeleteObject(font);
    }
}

void SourceCombobox::fill() {
    setListFontOnce(GetHwnd(), font);
    LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
    bool hadSelection = selected >= 0 && static_cast<size_t>(selected) < entries.size();
    SourceEntry remembered = hadSelection ? entries[static_cast<size_t>(selected)] : SourceEntry{};
    entries.clear();
    for (int32_t id = 0; id < Source::sourceIdCount; ++id) {
        entries.push_back(SourceEntry{Source::sourceDisplayNames[id], id});
    }
    std::sort(entries.begin(), entries.end(),
              [](const SourceEntry& a, const SourceEntry& b) { return lessNoCase(a.name, b.name); });
    ::SendMessageW(GetHwnd(), CB_RESETCONTENT, 0, 0);
    for (const SourceEntry& entry : entries) {
        ::SendMessageW(GetHwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
    }
    size_t line = 0;
    if (hadSelection) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id == remembered.id && compareNoCase(entries[i].name, remembered.name) == 0) {
                line = i;
                break;
            }
        }
    }
    ::SendMessageW(GetHwnd(), CB_SETCURSEL, line, 0);
}

bool SourceCombobox::selectSource(int32_t id) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id) {
            ::SendMessageW(GetHwnd(), CB_SETCURSEL, i, 0);
            return true;
        }
    }
    return false;
}

int32_t SourceCombobox::getSelectedSource() const {
    LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<size_t>(selected) >= entries.size()) {
        return 0;
    }
    return entries[static_cast<size_t>(selected)].id;
}

void SourceCombobox::loadFromRegistry() {
    DWORD source = 0;
    HKEY key = openProfilesKeyForReading();
    if (key != nullptr) {
        if (!Win32xx::ReadRegistryDword(key, L"Source", source) ||
            source >= static_cast<DWORD>(Source::sourceIdCount)) {
            source = 0;  // an unusable value counts as none
        }
        ::RegCloseKey(key);
    }
    selectSource(static_cast<int32_t>(source));
}

}  // namespace GUI
