#pragma once

#include <windows.h>

#include <string>

#include "core/win32/kit/CFrame.h"
#include "gui/main/MainDialog.h"

namespace GUI {

// The program's only top-level window: the menu, a fixed size that follows the screen's
// dpi, the main dialog as its view, the About box, and Stop on a system suspend.
class MainFrame : public Win32xx::CFrame {
public:
    static constexpr UINT menuResource = 51;
    static constexpr UINT titleString = 51;
    enum Command : UINT {
        commandTestForces = 2000,
        commandImportProfiles = 2001,
        commandExploreSourceProfiles = 2002,
        commandExploreMorvaProfiles = 2003,
        commandExit = 2005,
        commandUpdateFirmware = 2006,
        commandForces = 2008,
        commandAbout = 2011,
        commandRestartFirmware = 2012,
        commandShowStatus = 2015,
    };

    MainFrame(bool start, bool virtualSeat);
    ~MainFrame() override;

    MainDialog& getMainDialog() { return mainDialog; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreCreate(CREATESTRUCTW& createStruct) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void OnHelp();

private:
    MainDialog mainDialog;
    std::wstring title;
};

}  // namespace GUI
