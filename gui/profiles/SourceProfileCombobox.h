#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/win32/kit/CWnd.h"
#include "gui/profiles/ProfileNames.h"

namespace GUI {

// The drop-down list of the source profiles of the current source. It reads every source
// profile of both folders once, keeps one sorted list per source id, and remembers for each
// source the profile last selected with it (stored in the registry at every Start).
class SourceProfileCombobox : public Win32xx::CWnd {
public:
    static const int32_t sourceCount = 35;

    SourceProfileCombobox(const std::wstring& predefinedFolder, const std::wstring& userFolder);
    ~SourceProfileCombobox() override;

    void readAllProfiles();
    // Shows the current source's list and selects name (or, without one, keeps the position
    // of the selection); line 0 when nothing matches.
    void select(const wchar_t* name, bool userDefined);
    void setSource(int32_t id);
    std::wstring getSelectedName() const;
    std::wstring getSelectedPath() const;
    std::wstring getProfilePath(const ProfileEntry& entry) const;
    bool isSelectedUserDefined() const;
    void selectFirstPredefined();
    void addUserProfile(const std::wstring& name);
    void removeSelected();
    void moveUserProfile(int32_t fromSource, const std::wstring& oldName, int32_t toSource,
                         const std::wstring& newName);
    void saveToRegistry();
    void loadFromRegistry();

    int32_t getCurrentSource() const { return currentSource; }
    const std::vector<ProfileEntry>& getList(int32_t id) const { return lists[static_cast<size_t>(id)]; }
    const ProfileEntry& getRemembered(int32_t id) const { return remembered[static_cast<size_t>(id)]; }

private:
    // The selected entry of the current list, or null.
    const ProfileEntry* selectedEntry() const;

    std::wstring predefinedFolder;
    std::wstring userFolder;
    std::wstring extension;
    HFONT font;
    bool profilesRead;
    std::vector<std::vector<ProfileEntry>> lists;
    int32_t currentSource;
    std::vector<ProfileEntry> remembered;
};

}  // namespace GUI
