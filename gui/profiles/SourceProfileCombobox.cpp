#include "gui/profiles/SourceProfileCombobox.h"

#include <algorithm>

#include "core/log/Log.h"
#include "core/util/FileUtil.h"
#include "engine/profile/SourceProfile_1.h"
#include "core/win32/kit/RegistryValue.h"
#include "gui/profiles/ProfileListFont.h"
#include "gui/profiles/ProfileListLines.h"
#include "gui/profiles/ProfileRegistry.h"

namespace GUI {

SourceProfileCombobox::SourceProfileCombobox(const std::wstring& predefinedFolder, const std::wstring& userFolder)
    : predefinedFolder(predefinedFolder),
      userFolder(userFolder),
      extension(L"spr"),
      font(nullptr),
      profilesRead(false),
      lists(sourceCount),
      currentSource(0),
      remembered(sourceCount) {}

SourceProfileCombobox::~SourceProfileCombobox() {
    Destroy();
    if (font != nullptr) {
        ::DeleteObject(font);
    }
}

void SourceProfileCombobox::readAllProfiles() {
    for (std::vector<ProfileEntry>& list : lists) {
        list.clear();
    }
    for (int pass = 0; pass < 2; ++pass) {
        bool user = pass == 1;
        const std::wstring& folder = user ? userFolder : predefinedFolder;
        std::vector<std::wstring> files;
        std::vector<std::wstring> folders;
        core::util::listFilesWithExtensions(files, folders, std::vector<std::wstring>{extension}, folder);
        for (const std::wstring& file : files) {
            ProfileEntry entry{file.substr(0, file.rfind(L'.')), user};
            Source::Profile::SourceProfile_1 profile;
            if (!Source::Profile::readSourceProfileFromFile(getProfilePath(entry), profile)) {
                MORVA_LOG_WARNING("GUI::SourceProfileCombobox::readAllProfiles", "Error reading profile: " << file);
                continue;
            }
            if (profile.simid >= 0 && profile.simid < sourceCount) {
                lists[static_cast<size_t>(profile.simid)].push_back(entry);
            }
        }
    }
    for (std::vector<ProfileEntry>& list : lists) {
        std::sort(list.begin(), list.end(), lessEntryNoCase);
    }
}

const ProfileEntry* SourceProfileCombobox::selectedEntry() const {
    LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
    const std::vector<ProfileEntry>& list = lists[static_cast<size_t>(currentSource)];
    if (selected < 0 || static_cast<size_t>(selected) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(selected)];
}

void SourceProfileCombobox::select(const wchar_t* name, bool userDefined) {
    if (!profilesRead) {
        readAllProfiles();
        profilesRead = true;
    }
    setListFontOnce(GetHwnd(), font);
    const std::vector<ProfileEntry>& list = lists[static_cast<size_t>(currentSource)];
    bool hasTarget = false;
    ProfileEntry target;
    if (name != nullptr) {
        target = ProfileEntry{name, userDefined};
        hasTarget = true;
    } else {
        LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
        if (selected >= 0 && !list.empty()) {
            target = list[std::min(static_cast<size_t>(selected), list.size() - 1)];
            hasTarget = true;
        }
    }
    showProfileLines(GetHwnd(), list, hasTarget ? &target : nullptr);
}

void SourceProfileCombobox::setSource(int32_t id) {
    if (id < 0 || id >= sourceCount) {
        return;
    }
    currentSource = id;
    const ProfileEntry& entry = remembered[static_cast<size_t>(id)];
    if (!entry.name.empty()) {
        std::wstring name = entry.name;
        select(name.c_str(), entry.userDefined);
    } else {
        select(nullptr, true);
    }
}

std::wstring SourceProfileCombobox::getSelectedName() const {
    const ProfileEntry* entry = selectedEntry();
    return entry != nullptr ? entry->name : std::wstring();
}

std::wstring SourceProfileCombobox::getProfilePath(const ProfileEntry& entry) const {
    return (entry.userDefined ? userFolder : predefinedFolder) + entry.name + L"." + extension;
}

std::wstring SourceProfileCombobox::getSelectedPath() const {
    const ProfileEntry* entry = selectedEntry();
    return entry != nullptr ? getProfilePath(*entry) : std::wstring();
}

bool SourceProfileCombobox::isSelectedUserDefined() const {
    const ProfileEntry* entry = selectedEntry();
    return entry != nullptr && entry->userDefined;
}

void SourceProfileCombobox::selectFirstPredefined() {
    const std::vector<ProfileEntry>& list = lists[static_cast<size_t>(currentSource)];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].userDefined) {
            ::SendMessageW(GetHwnd(), CB_SETCURSEL, i, 0);
            return;
        }
    }
}

void SourceProfileCombobox::addUserProfile(const std::wstring& name) {
    std::vector<ProfileEntry>& list = lists[static_cast<size_t>(currentSource)];
    list.push_back(ProfileEntry{name, true});
    std::sort(list.begin(), list.end(), lessEntryNoCase);
    select(name.c_str(), true);
}

void SourceProfileCombobox::removeSelected() {
    LRESULT selected = ::SendMessageW(GetHwnd(), CB_GETCURSEL, 0, 0);
    std::vector<ProfileEntry>& list = lists[static_cast<size_t>(currentSource)];
    if (selected >= 0 && static_cast<size_t>(selected) < list.size()) {
        list.erase(list.begin() + selected);
    }
    select(nullptr, true);
}

void SourceProfileCombobox::moveUserProfile(int32_t fromSource, const std::wstring& oldName, int32_t toSource,
                                            const std::wstring& newName) {
    if (fromSource >= 0 && fromSource < sourceCount) {
        std::vector<ProfileEntry>& from = lists[static_cast<size_t>(fromSource)];
        from.erase(
            std::remove_if(from.begin(), from.end(),
                           [&](const ProfileEntry& e) { return e.userDefined && compareNoCase(e.name, oldName) == 0; }),
            from.end());
    }
    if (toSource < 0 || toSource >= sourceCount) {
        return;
    }
    std::vector<ProfileEntry>& to = lists[static_cast<size_t>(toSource)];
    bool present =
        std::any_of(to.begin(), to.end(), [&](const ProfileEntry& e) { return e.userDefined && e.name == newName; });
    if (!present) {
        to.push_back(ProfileEntry{newName, true});
        std::sort(to.begin(), to.end(), lessEntryNoCase);
    }
}

void SourceProfileCombobox::saveToRegistry() {
    const ProfileEntry* entry = selectedEntry();
    remembered[static_cast<size_t>(currentSource)] = entry != nullptr ? *entry : ProfileEntry{};
    HKEY key = openProfilesKeyForWriting();
    if (key == nullptr) {
        return;
    }
    Win32xx::WriteRegistryDword(key, L"Source", static_cast<DWORD>(currentSource));
    for (int32_t id = 0; id < sourceCount; ++id) {
        std::wstring name = L"SourceProfileForSource" + std::to_wstring(id);
        writeRegistryText(key, name.c_str(), entryRegistryText(remembered[static_cast<size_t>(id)]));
    }
    ::RegCloseKey(key);
}

void SourceProfileCombobox::loadFromRegistry() {
    HKEY key = openProfilesKeyForReading();
    if (key == nullptr) {
        currentSource = 0;
        setSource(0);
        return;
    }
    DWORD source = 0;
    if (!Win32xx::ReadRegistryDword(key, L"Source", source) || source >= static_cast<DWORD>(sourceCount)) {
        source = 0;  // an unusable value counts as none
    }
    for (int32_t id = 0; id < sourceCount; ++id) {
        std::wstring name = L"SourceProfileForSource" + std::to_wstring(id);
        std::wstring text;
        ProfileEntry entry;
        if (readRegistryText(key, name.c_str(), text) && parseEntryRegistryText(text, entry)) {
            remembered[static_cast<size_t>(id)] = entry;
        }
    }
    ::RegCloseKey(key);
    setSource(static_cast<int32_t>(source));
}

}  // namespace GUI
