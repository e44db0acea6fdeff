#include "gui/main/MainFrame.h"

#include "gui/main/AboutDialog.h"
#include "gui/main/FrameGeometry.h"

namespace GUI {

MainFrame::MainFrame(bool start, bool virtualSeat) : mainDialog(start, virtualSeat) {
    SetView(mainDialog);
    SetFrameMenu(menuResource);
    LoadRegistrySettings(L"PeltoSystems\\MorvaManager");
}

MainFrame::~MainFrame() = default;

void MainFrame::PreRegisterClass(WNDCLASSW& windowClass) {
    CFrame::PreRegisterClass(windowClass);
    windowClass.hIcon = LoadIconW(Win32xx::GetResourceHandle(), MAKEINTRESOURCEW(IDI_MORVA));
}

void MainFrame::PreCreate(CREATESTRUCTW& createStruct) {
    CFrame::PreCreate(createStruct);
    title = Win32xx::LoadResourceString(titleString);
    createStruct.lpszName = title.c_str();

    HDC screen = GetDC(nullptr);
    const FrameSize size = computeFrameSize(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);

    const RECT& stored = GetInitValues().position;
    createStruct.cx = size.width;
    createStruct.cy = size.height;
    createStruct.x = clampFramePosition(stored.left, GetSystemMetrics(SM_XVIRTUALSCREEN),
                                        GetSystemMetrics(SM_CXVIRTUALSCREEN), size.width);
    createStruct.y = clampFramePosition(stored.top, GetSystemMetrics(SM_YVIRTUALSCREEN),
                                        GetSystemMetrics(SM_CYVIRTUALSCREEN), size.height);
    createStruct.style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

LRESULT MainFrame::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZING: {
            RECT* rect = reinterpret_cast<RECT*>(lParam);
            SizingRect sizing{rect->left, rect->top, rect->right, rect->bottom};
            if (!applySizingRule(wParam == WMSZ_RIGHT, sizing)) {
                return 0;
            }
            rect->right = sizing.right;
            rect->bottom = sizing.bottom;
            return TRUE;
        }
        case WM_POWERBROADCAST:
            if (wParam == PBT_APMSUSPEND && mainDialog.isRunning()) {
                mainDialog.OnButtonStartStop();
            }
            return TRUE;
        default:
            return CFrame::WndProc(message, wParam, lParam);
    }
}

BOOL MainFrame::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
    switch (LOWORD(wParam)) {
        case commandExploreMorvaProfiles:
            mainDialog.exploreUserMorvaProfiles();
            return TRUE;
        case commandExploreSourceProfiles:
            mainDialog.exploreUserSourceProfiles();
            return TRUE;
        case commandImportProfiles:
            mainDialog.OnImportProfiles();
            return TRUE;
        case commandExit:
            PostMessageW(GetHwnd(), WM_CLOSE, 0, 0);
            return TRUE;
        case commandShowStatus:
            mainDialog.OnShowStatus();
            return TRUE;
        case commandRestartFirmware:
            mainDialog.OnRestart();
            return TRUE;
        case commandTestForces:
            mainDialog.OnTest();
            return TRUE;
        case commandUpdateFirmware:
            mainDialog.OnUpdateFirmware();
            return TRUE;
        case commandForces:
            mainDialog.openForcesWindow();
            return TRUE;
        case commandAbout:
            OnHelp();
            return TRUE;
        default:
            return FALSE;
    }
}

void MainFrame::OnHelp() {
    HWND focus = GetFocus();
    if (focus == nullptr) {
        focus = GetHwnd();
    }
    AboutDialog about(GetHwnd());
    about.DoModal(GetHwnd());
    SetFocus(focus);
}

}  // namespace GUI
