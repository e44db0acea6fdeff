#pragma once

#include <string>

#include "core/win32/kit/CWnd.h"

namespace Win32xx {

// A top-level window with a menu and one view that fills its client area. With a key name
// (LoadRegistrySettings) it keeps its placement under HKEY_CURRENT_USER in
// "Software\<key name>\Frame Settings": "Top", "Left", "Width", "Height", "Statusbar" and
// "Toolbar" (REG_DWORD each), read at set-up and written when the window closes.
class CFrame : public CWnd {
public:
    struct InitValues {
        RECT position;  // left, top, right, bottom; all 0 when nothing is stored
        int showCmd;
        bool showStatusBar;
        bool showToolBar;
    };

    CFrame();
    ~CFrame() override;

    void SetView(CWnd& view) { this->view = &view; }
    CWnd* GetView() const { return view; }
    // The menu resource the window gets when it is created.
    void SetFrameMenu(UINT menuId) { this->menuId = menuId; }
    HMENU GetFrameMenu() const { return menu; }

    // Remembers the key name and reads the stored settings; false when none could be read.
    bool LoadRegistrySettings(const std::wstring& keyName);
    // Writes the window's current placement; false when it could not.
    bool SaveRegistrySettings();
    const InitValues& GetInitValues() const { return initValues; }
    const std::wstring& GetRegistryKeyName() const { return keyName; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreRegisterClass(WNDCLASSW& windowClass) override;
    void PreCreate(CREATESTRUCTW& createStruct) override;
    int OnCreate(CREATESTRUCTW& createStruct) override;
    // Keeps the view on the whole client area.
    virtual void RecalcLayout();

    LRESULT WndProcDefault(UINT message, WPARAM wParam, LPARAM lParam);

private:
    CWnd* view;
    UINT menuId;
    HMENU menu;
    std::wstring keyName;
    InitValues initValues;
};

}  // namespace Win32xx
