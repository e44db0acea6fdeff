#include "gui/profiles/MorvaProfileCombobox.h"

#include <algorithm>

#include "core/util/FileUtil.h"
#include "gui/profiles/ProfileListFont.h"
#include "gui/profiles/ProfileListLines.h"
#include "gui/profiles/ProfileRegistry.h"

namespace GUI {

MorvaProfileCombobox::MorvaProfileCombobox(const std::wstring& predefinedFolder, const std::wstring& userFolder)
    : predefinedFolder(predefinedFolder), userFolder(userFolder), extension(L"mpr"), font(nullptr) {}

MorvaProfileCombobox::~MorvaProfileCombobox() {
    Destroy();
    if (font != nullptr) {
        ::DeleteObject(font);
    }
}

const ProfileEntry* MorvaProfileCombobox::selectedEntry() const {
    LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<size_t>(selected) >= entries.size()) {
        return nullptr;
    }
    return &entries[static_cast<size_t>(selected)];
}

void MorvaProfileCombobox::fill(const wchar_t* name, bool userDefined) {
    setListFontOnce(GetHwnd(), font);
    bool hasTarget = false;
    ProfileEntry target;
    if (name != nullptr) {
        target = ProfileEntry{name, userDefined};
        hasTarget = true;
    } else if (const ProfileEntry* selected = selectedEntry()) {
        target = *selected;
        hasTarget = true;
    }
    entries.clear();
    for (int pass = 0; pass < 2; ++pass) {
        bool user = pass == 1;
        std::vector<std::wstring> files;
        std::vector<std::wstring> folders;
        core::util::listFilesWithExtensions(files, folders, std::vector<std::wstring>{extension},
                                            user ? userFolder : predefinedFolder);
        for (const std::wstring& file : files) {
            entries.push_back(ProfileEntry{file.substr(0, file.rfind(L'.')), user});
        }
    }
    std::sort(entries.begin(), entries.end(), lessEntryNoCase);
    showProfileLines(GetHwnd(), entries, hasTarget ? &target : nullptr);
}

void MorvaProfileCombobox::selectByName(const std::wstring& name, bool userDefined) {
    ProfileEntry wanted{name, userDefined};
    bool present =
        std::any_of(entries.begin(), entries.end(), [&](const ProfileEntry& e) { return entriesMatch(e, wanted); });
    if (present) {
        fill(name.c_str(), userDefined);
    } else {
        fill(L"Normal", false);
    }
}

std::wstring MorvaProfileCombobox::getSelectedName() const {
    const ProfileEntry* entry = selectedEntry();
    return entry != nullptr ? entry->name : std::wstring();
}

std::wstring MorvaProfileCombobox::getSelectedPath() const {
    const ProfileEntry* entry = selectedEntry();
    if (entry == nullptr) {
        return std::wstring();
    }
    return (entry->userDefined ? userFolder : predefinedFolder) + entry->name + L"." + extension;
}

bool MorvaProfileCombobox::isSelectedUserDefined() const {
    const ProfileEntry* entry = selectedEntry();
    return entry != nullptr && entry->userDefined;
}

void MorvaProfileCombobox::selectFirstPredefined() {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].userDefined) {
            ::SendMessageW(GetHwnd(), CB_SETCURSEL, i, 0);
            return;
        }
    }
}

void MorvaProfileCombobox::saveToRegistry() {
    HKEY key = openProfilesKeyForWriting();
    if (key == nullptr) {
        return;
    }
    const ProfileEntry* entry = selectedEntry();
    writeRegistryText(key, L"MorvaProfile", entryRegistryText(entry != nullptr ? *entry : ProfileEntry{}));
    ::RegCloseKey(key);
}

void MorvaProfileCombobox::loadFromRegistry() {
    HKEY key = openProfilesKeyForReading();
    std::wstring text;
    ProfileEntry entry;
    bool stored = key != nullptr && readRegistryText(key, L"MorvaProfile", text) && parseEntryRegistryText(text, entry);
    if (key != nullptr) {
        ::RegCloseKey(key);
    }
    if (stored) {
        selectByName(entry.name, entry.userDefined);
    } else {
        fill(L"Normal", false);
    }
}

}  // namespace GUI
