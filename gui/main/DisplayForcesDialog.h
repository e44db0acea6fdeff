#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "core/matrix/GPVector3.h"
#include "core/win32/ToolTip.h"
#include "core/win32/kit/CDialog.h"
#include "gui/main/DisplayForcesDialogData.h"
#include "gui/main/ForceViewerComponent.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modeless forces window: per group three bars and six cells with the largest smoothed
// value seen since the last Clear, and the two channel forces. updateForces is called on
// the dispatcher thread every tick and only updates the record; the window shows the record
// on a timer of its own, every 0.05 s, so the dispatcher never waits for it.
class DisplayForcesDialog : public Win32xx::CDialog {
public:
    static constexpr UINT resourceId = IDD_FORCES;
    static constexpr int barCount = 14;
    static constexpr int cellCount = DisplayForcesDialogData::cellCount;
    // Dialog ids of the bars (x, y, z per group, then the two channels) and of the cells.
    static const int barIds[barCount];
    static const int cellIds[cellCount];

    DisplayForcesDialog();
    ~DisplayForcesDialog() override;

    void updateForces(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                      const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& effects, float first,
                      float second);
    // Resets the data record and shows "0" in every cell.
    void clear();

    const ForceViewerComponent& getBar(int index) const { return bars[index]; }
    // True when the window shows the newest record.
    bool isUpToDate();
    bool isHighlighted(int cell) const { return highlight[cell].load(); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // On the window's timer: shows the record when it changed.
    void showRecord();
    void refresh(const float (&raw)[barCount], const float (&magnitudes)[cellCount]);

    ForceViewerComponent bars[barCount];
    std::unique_ptr<DisplayForcesDialogData> data;
    CRITICAL_SECTION dataLock;  // the record is updated on the dispatcher thread, cleared on the window's
    // The newest bar values, and whether the record changed since the window last showed it.
    float latestRaw[barCount];
    bool fresh;
    core::win32::ToolTip toolTip;
    HBRUSH highlightBrush;
    HWND cells[cellCount];
    std::atomic<bool> highlight[cellCount];
};

}  // namespace GUI
