#include "gui/profiles/ProfileNames.h"

#include <algorithm>

#include "core/util/FileUtil.h"

namespace GUI {

namespace {
uint16_t upper(wchar_t c) {
    uint16_t unit = static_cast<uint16_t>(c);
    return unit >= u'a' && unit <= u'z' ? static_cast<uint16_t>(unit - (u'a' - u'A')) : unit;
}
}  // namespace

int compareNoCase(const std::wstring& a, const std::wstring& b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        uint16_t x = upper(a[i]);
        uint16_t y = upper(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool lessNoCase(const std::wstring& a, const std::wstring& b) {
    return compareNoCase(a, b) < 0;
}

bool lessEntryNoCase(const ProfileEntry& a, const ProfileEntry& b) {
    return lessNoCase(a.name, b.name);
}

bool entriesMatch(const ProfileEntry& a, const ProfileEntry& b) {
    return a.userDefined == b.userDefined && core::util::sameFileName(a.name, b.name);
}

bool isValidProfileName(const std::wstring& name, const wchar_t* extension) {
    return !name.empty() && core::util::checkFileName((name + L"." + extension).c_str()) == 0;
}

std::wstring entryLineText(const ProfileEntry& entry) {
    return (entry.userDefined ? L"# " : L"  ") + entry.name;
}

}  // namespace GUI
