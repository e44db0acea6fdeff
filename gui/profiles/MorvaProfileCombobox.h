#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/kit/CWnd.h"
#include "gui/profiles/ProfileNames.h"

namespace GUI {

// The drop-down list of the seat profiles; it lists both folders again at every fill.
class MorvaProfileCombobox : public Win32xx::CWnd {
public:
    MorvaProfileCombobox(const std::wstring& predefinedFolder, const std::wstring& userFolder);
    ~MorvaProfileCombobox() override;

    // Lists both folders, rebuilds the lines, selects name (or, without one, the entry that
    // was selected); line 0 when nothing matches.
    void fill(const wchar_t* name, bool userDefined);
    // Selects the entry, or falls back to the predefined "Normal".
    void selectByName(const std::wstring& name, bool userDefined);
    std::wstring getSelectedName() const;
    std::wstring getSelectedPath() const;
    bool isSelectedUserDefined() const;
    void selectFirstPredefined();
    void saveToRegistry();
    void loadFromRegistry();

    const std::vector<ProfileEntry>& getEntries() const { return entries; }

private:
    const ProfileEntry* selectedEntry() const;

    std::wstring predefinedFolder;
    std::wstring userFolder;
    std::wstring extension;
    HFONT font;
    std::vector<ProfileEntry> entries;
};

}  // namespace GUI
