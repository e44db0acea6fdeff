#include "gui/main/DisplayForcesDialog.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "core/thread/CriticalSectionLock.h"
#include "gui/main/DialogIcons.h"
#include "gui/main/ForceBarGeometry.h"

namespace GUI {

namespace {
const COLORREF highlightColour = RGB(255, 100, 100);
constexpr UINT_PTR refreshTimerId = 1;
constexpr UINT refreshMs = 50;
constexpr int clearButton = IDC_FORCES_CLEAR;
constexpr int iconResource = IDI_MORVA;

struct IconTip {
    int control;
    UINT text;
};
const IconTip iconTips[] = {{IDC_FORCES_TRAJECTORY_ICON, IDS_TIP_TRAJECTORY_ICON},
                            {IDC_FORCES_HANDLING_ICON, IDS_TIP_HANDLING_ICON},
                            {IDC_FORCES_ATTITUDE_ICON, IDS_TIP_ATTITUDE_ICON},
                            {IDC_FORCES_EFFECTS_ICON, IDS_TIP_EFFECTS_ICON}};
}  // namespace

// x, y, z of trajectory, handling, attitude and effects, then the first and second channel.
const int DisplayForcesDialog::barIds[barCount] = {
    IDC_FORCES_TRAJECTORY_X_BAR, IDC_FORCES_TRAJECTORY_Y_BAR, IDC_FORCES_TRAJECTORY_Z_BAR, IDC_FORCES_HANDLING_X_BAR,
    IDC_FORCES_HANDLING_Y_BAR,   IDC_FORCES_HANDLING_Z_BAR,   IDC_FORCES_ATTITUDE_X_BAR,   IDC_FORCES_ATTITUDE_Y_BAR,
    IDC_FORCES_ATTITUDE_Z_BAR,   IDC_FORCES_EFFECTS_X_BAR,    IDC_FORCES_EFFECTS_Y_BAR,    IDC_FORCES_EFFECTS_Z_BAR,
    IDC_FORCES_FIRST_BAR,        IDC_FORCES_SECOND_BAR};
// Left, Right, Front, Back, Up, Down of each group box, then the final Left, Right, Front, Back.
const int DisplayForcesDialog::cellIds[cellCount] = {
    IDC_FORCES_TRAJECTORY_LEFT, IDC_FORCES_TRAJECTORY_RIGHT, IDC_FORCES_TRAJECTORY_FRONT, IDC_FORCES_TRAJECTORY_BACK,
    IDC_FORCES_TRAJECTORY_UP,   IDC_FORCES_TRAJECTORY_DOWN,  IDC_FORCES_HANDLING_LEFT,    IDC_FORCES_HANDLING_RIGHT,
    IDC_FORCES_HANDLING_FRONT,  IDC_FORCES_HANDLING_BACK,    IDC_FORCES_HANDLING_UP,      IDC_FORCES_HANDLING_DOWN,
    IDC_FORCES_ATTITUDE_LEFT,   IDC_FORCES_ATTITUDE_RIGHT,   IDC_FORCES_ATTITUDE_FRONT,   IDC_FORCES_ATTITUDE_BACK,
    IDC_FORCES_ATTITUDE_UP,     IDC_FORCES_ATTITUDE_DOWN,    IDC_FORCES_EFFECTS_LEFT,     IDC_FORCES_EFFECTS_RIGHT,
    IDC_FORCES_EFFECTS_FRONT,   IDC_FORCES_EFFECTS_BACK,     IDC_FORCES_EFFECTS_UP,       IDC_FORCES_EFFECTS_DOWN,
    IDC_FORCES_FINAL_LEFT,      IDC_FORCES_FINAL_RIGHT,      IDC_FORCES_FINAL_FRONT,      IDC_FORCES_FINAL_BACK};

DisplayForcesDialog::DisplayForcesDialog()
    : CDialog(resourceId),
      data(new DisplayForcesDialogData()),
      latestRaw{},
      fresh(false),
      highlightBrush(nullptr),
      cells{} {
    InitializeCriticalSection(&dataLock);
    for (auto& flag : highlight) {
        flag = false;
    }
}

DisplayForcesDialog::~DisplayForcesDialog() {
    if (IsWindow()) {
        DestroyWindow(GetHwnd());
    }
    if (highlightBrush != nullptr) {
        DeleteObject(highlightBrush);
    }
    DeleteCriticalSection(&dataLock);
}

BOOL DisplayForcesDialog::OnInitDialog() {
    setDialogIcons(GetHwnd(), iconResource);

    for (int i = 0; i < barCount; ++i) {
        // The x bars and the first channel run horizontally.
        const bool isHorizontal = (i < 12 && i % 3 == 0) || i == 12;
        bars[i].setOrientation(isHorizontal ? ForceViewerComponent::horizontal : ForceViewerComponent::vertical);
        bars[i].AttachDlgItem(barIds[i], GetHwnd());
    }
    for (int i = 0; i < cellCount; ++i) {
        cells[i] = GetDlgItem(cellIds[i]);
    }
    toolTip.create(GetHwnd());
    const HINSTANCE instance = Win32xx::GetResourceHandle();
    for (const IconTip& tip : iconTips) {
        if (HWND control = GetDlgItem(tip.control)) {
            toolTip.addTool(control, instance, tip.text);
        }
    }
    clear();
    SetTimer(GetHwnd(), refreshTimerId, refreshMs, nullptr);
    return TRUE;
}

BOOL DisplayForcesDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    if (LOWORD(wParam) == clearButton) {
        clear();
        return TRUE;
    }
    return FALSE;
}

INT_PTR DisplayForcesDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == refreshTimerId) {
        showRecord();
        return TRUE;
    }
    if (message == WM_CTLCOLORSTATIC) {
        const HWND control = reinterpret_cast<HWND>(lParam);
        for (int i = 0; i < cellCount; ++i) {
            if (cells[i] == control && highlight[i].load()) {
                if (highlightBrush == nullptr) {
                    highlightBrush = CreateSolidBrush(highlightColour);
                }
                SetBkColor(reinterpret_cast<HDC>(wParam), highlightColour);
                return reinterpret_cast<INT_PTR>(highlightBrush);
            }
        }
    }
    return DialogProcDefault(message, wParam, lParam);
}

void DisplayForcesDialog::clear() {
    {
        core::thread::CriticalSectionLock guard(&dataLock);
        data->reset();
        fresh = false;
    }
    for (int i = 0; i < cellCount; ++i) {
        highlight[i] = false;
        if (cells[i] != nullptr) {
            SetWindowTextW(cells[i], L"0");
            InvalidateRect(cells[i], nullptr, TRUE);
        }
    }
}

void DisplayForcesDialog::updateForces(const core::matrix::GPVector3& trajectory,
                                       const core::matrix::GPVector3& handling, const core::matrix::GPVector3& attitude,
                                       const core::matrix::GPVector3& effects, float first, float second) {
    const float raw[barCount] = {trajectory.x, trajectory.y, trajectory.z, handling.x, handling.y,
                                 handling.z,   attitude.x,   attitude.y,   attitude.z, effects.x,
                                 effects.y,    effects.z,    first,        second};
    core::thread::CriticalSectionLock guard(&dataLock);
    data->update(trajectory, handling, attitude, effects, first, second);
    std::copy(std::begin(raw), std::end(raw), std::begin(latestRaw));
    fresh = true;
}

bool DisplayForcesDialog::isUpToDate() {
    core::thread::CriticalSectionLock guard(&dataLock);
    return !fresh;
}

void DisplayForcesDialog::showRecord() {
    float raw[barCount];
    float magnitudes[cellCount];
    {
        core::thread::CriticalSectionLock guard(&dataLock);
        if (!fresh) {
            return;
        }
        fresh = false;
        std::copy(std::begin(latestRaw), std::end(latestRaw), std::begin(raw));
        data->getCellMagnitudes(magnitudes);
    }
    refresh(raw, magnitudes);
}

void DisplayForcesDialog::refresh(const float (&raw)[barCount], const float (&magnitudes)[cellCount]) {
    for (int i = 0; i < barCount; ++i) {
        bars[i].setValue(clampBarValue(raw[i]));
    }
    for (int i = 0; i < cellCount; ++i) {
        const bool high = magnitudes[i] > 1.0f;
        // The flag goes first, so that the repaint the new text causes picks the colour.
        const bool changed = highlight[i].exchange(high) != high;
        wchar_t text[32];
        std::swprintf(text, 32, L"%.0f", static_cast<double>(magnitudes[i] * 100.0f));
        SetWindowTextW(cells[i], text);
        if (changed) {
            InvalidateRect(cells[i], nullptr, TRUE);
        }
    }
}

}  // namespace GUI
