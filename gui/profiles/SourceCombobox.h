#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/win32/kit/CWnd.h"
#include "gui/profiles/ProfileNames.h"

namespace GUI {

// The drop-down list of the 35 supported simulators, sorted by name; each line keeps its id.
class SourceCombobox : public Win32xx::CWnd {
public:
    SourceCombobox();
    ~SourceCombobox() override;

    // Rebuilds the lines and keeps the selection.
    void fill();
    // False when no line has that id.
    bool selectSource(int32_t id);
    // The id of the selected line, 0 when none.
    int32_t getSelectedSource() const;
    // Selects the stored "Source"; source 0 when there is none or it is out of range.
    void loadFromRegistry();

    const std::vector<SourceEntry>& getEntries() const { return entries; }

private:
    HFONT font;
    std::vector<SourceEntry> entries;
};

}  // namespace GUI
