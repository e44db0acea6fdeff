#pragma once

#include <windows.h>

#include <string>

#include "core/win32/kit/CFrame.h"
#include "gui/main/MainDialog.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The program's only top-level window: the menu, a fixed size that follows the screen's
// dpi, the main dialog as its view, the About box, and Stop on a system suspend.
class MainFrame : public Win32xx::CFrame {
public:
    static constexpr UINT menuResource = IDR_MAIN_MENU;
    static constexpr UINT titleString = IDS_TITLE;
    enum Command : UINT {
        commandTestForces = ID_TEST_FORCES,
        commandImportProfiles = ID_IMPORT_PROFILES,
        commandExploreSourceProfiles = ID_EXPLORE_SOURCE_PROFILES,
        commandExploreMorvaProfiles = ID_EXPLORE_MORVA_PROFILES,
        commandExit = ID_EXIT,
        commandUpdateFirmware = ID_UPDATE_FIRMWARE,
        commandForces = ID_VIEW_FORCES,
        commandAbout = ID_ABOUT,
        commandRestartFirmware = ID_RESTART_FIRMWARE,
        commandShowStatus = ID_SHOW_STATUS,
    };

    MainFrame(bool start, bool virtualSeat);
    ~MainFrame() override;

    MainDialog& getMainDialog() { return mainDialog; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The program's own icon on the window class: caption, task bar and Alt+Tab show it.
    void PreRegisterClass(WNDCLASSW& windowClass) override;
    void PreCreate(CREATESTRUCTW& createStruct) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void OnHelp();

private:
    MainDialog mainDialog;
    std::wstring title;
};

}  // namespace GUI
