#pragma once

#include <windows.h>

#include <fstream>
#include <string>

#include "core/win32/kit/CDialog.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/profiles/FolderChecks.h"
#include "tests/support/TempFolder.h"

namespace listtest {

// The main dialog's window, hosting the lists on their own controls, and two profile
// folders (predefined and user) to fill.
struct ListFixture {
    ListFixture() : dialog(IDD_MAIN) {
        predefined = wide(temp.path()) + L"\\Default\\";
        user = wide(temp.path()) + L"\\User\\";
        ::CreateDirectoryW(predefined.c_str(), nullptr);
        ::CreateDirectoryW(user.c_str(), nullptr);
        host.Create(nullptr);
        dialog.DoModeless(host.GetHwnd());  // the main dialog is a child window
    }
    void file(const std::wstring& folder, const std::wstring& name, const std::string& content = "x") {
        std::ofstream((folder + name).c_str(), std::ios::binary) << content;
    }
    HWND control(int id) const { return dialog.GetDlgItem(id); }

    testsupport::TempFolder temp;
    std::wstring predefined;
    std::wstring user;
    Win32xx::CWnd host;
    Win32xx::CDialog dialog;
};

}  // namespace listtest
