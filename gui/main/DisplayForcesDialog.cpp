#include "gui/main/DisplayForcesDialog.h"

#include <cwchar>

#include "core/thread/CriticalSectionLock.h"
#include "gui/main/DialogIcons.h"
#include "gui/main/ForceBarGeometry.h"

namespace GUI {

namespace {
const COLORREF highlightColour = RGB(255, 100, 100);
constexpr UINT cellTimeoutMs = 100;
constexpr int clearButton = 1010;
constexpr int iconResource = 51;

struct IconTip {
    int control;
    UINT text;
};
const IconTip iconTips[] = {{1001, 2022}, {1004, 2027}, {1005, 2032}, {2006, 2132}};
}  // namespace

// x, y, z of trajectory, handling, attitude and effects, then the first and second channel.
const int DisplayForcesDialog::barIds[barCount] = {1003, 1000, 1002, 1016, 1017, 1018, 1015,
                                                   1013, 1014, 2176, 2177, 2178, 1007, 1008};
// Left, Right, Front, Back, Up, Down of each group box, then the final Left, Right, Front, Back.
const int DisplayForcesDialog::cellIds[cellCount] = {1006, 1009, 1011, 1012, 1020, 2061,  // trajectory
                                                     2065, 2067, 2072, 2074, 2073, 2075,  // handling
                                                     2082, 2083, 2085, 2084, 2086, 2087,  // attitude
                                                     2165, 2167, 2172, 2174, 2173, 2175,  // effects
                                                     2092, 2093, 2094, 2095};             // final

DisplayForcesDialog::DisplayForcesDialog()
    : CDialog(resourceId),
      data(new DisplayForcesDialogData()),
      sinceRefresh(0.0),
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
    float magnitudes[cellCount];
    bool due = false;
    {
        core::thread::CriticalSectionLock guard(&dataLock);
        data->update(trajectory, handling, attitude, effects, first, second);
        sinceRefresh += refreshTimer.getElapsedTime();
        if (sinceRefresh > 0.05) {
            sinceRefresh = 0.0;
            due = true;
            data->getCellMagnitudes(magnitudes);
        }
    }
    if (!due) {
        return;
    }
    const float raw[barCount] = {trajectory.x, trajectory.y, trajectory.z, handling.x, handling.y,
                                 handling.z,   attitude.x,   attitude.y,   attitude.z, effects.x,
                                 effects.y,    effects.z,    first,        second};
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
        DWORD_PTR result = 0;
        SendMessageTimeoutW(cells[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, cellTimeoutMs,
                            &result);
        if (changed) {
            InvalidateRect(cells[i], nullptr, TRUE);
        }
    }
}

}  // namespace GUI
