#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "core/win32/NumericEdit.h"
#include "core/win32/kit/CDialog.h"
#include "core/win32/kit/CFrame.h"
#include "core/win32/kit/CWinApp.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/PrivateCurrentUser.h"
#include "tests/gui/harness/Screenshot.h"

namespace {

// The quick-fill dialog is small: four edits, OK and Cancel.
class CountingDialog : public Win32xx::CDialog {
public:
    explicit CountingDialog(UINT id = IDD_EQUALIZER_QUICK_FILL) : CDialog(id) {}

    int initCount = 0;
    int okCount = 0;
    int cancelCount = 0;
    int changeCount = 0;
    core::win32::NumericEdit edit;

protected:
    BOOL OnInitDialog() override {
        ++initCount;
        edit.AttachDlgItem(IDC_QUICK_FILL_LEFT_SLOPE, GetHwnd());
        edit.setup(2, false, -5.0, 5.0);
        return TRUE;
    }
    void OnOK() override {
        ++okCount;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancelCount;
        CDialog::OnCancel();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) == IDC_QUICK_FILL_LEFT_SLOPE && HIWORD(wParam) == EN_CHANGE) {
            ++changeCount;
            return TRUE;
        }
        return FALSE;
    }
};

TEST(DialogLifeCycle, ModalRunsUntilOkAndForgetsItsWindow) {
    CountingDialog dialog;
    HWND seen = nullptr;
    guitest::ScriptThread script([&] {
        seen = guitest::needWindow(L"Equalizer Quick Fill");
        if (seen != nullptr) {
            guitest::clickButton(seen, IDOK);
        }
    });
    INT_PTR result = dialog.DoModal(nullptr);
    script.join();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.initCount, 1);
    EXPECT_EQ(dialog.okCount, 1);
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_FALSE(::IsWindow(seen));
    EXPECT_EQ(dialog.edit.GetHwnd(), nullptr);  // the control went with its dialog
    EXPECT_FALSE(dialog.IsModal());
}

TEST(DialogLifeCycle, ModalEndsWithCancelOnEscape) {
    CountingDialog dialog;
    guitest::ScriptThread script([&] {
        HWND window = guitest::needWindow(L"Equalizer Quick Fill");
        if (window != nullptr) {
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        }
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(dialog.cancelCount, 1);
}

TEST(DialogLifeCycle, ModelessEndDialogDestroysTheWindow) {
    CountingDialog dialog;
    HWND window = dialog.DoModeless(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(Win32xx::CWnd::FromHandle(window), &dialog);
    EXPECT_EQ(dialog.initCount, 1);
    dialog.EndDialog(7);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_EQ(dialog.GetResult(), 7);
    EXPECT_EQ(Win32xx::CWnd::FromHandle(window), nullptr);
    // It can be shown again.
    EXPECT_NE(dialog.DoModeless(nullptr), nullptr);
}

TEST(DialogLifeCycle, MessageLoopRoutesDialogKeysToModelessDialogs) {
    CountingDialog dialog;
    HWND window = dialog.DoModeless(nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOW);
    HWND edit = dialog.GetDlgItem(IDC_QUICK_FILL_LEFT_SLOPE);
    ::SetFocus(edit);
    ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(nullptr, WM_QUIT, 3, 0);
    Win32xx::CWinApp app;
    EXPECT_EQ(app.MessageLoop(), 3);
    EXPECT_EQ(dialog.cancelCount, 1);
    EXPECT_FALSE(::IsWindow(window));
}

TEST(DialogLifeCycle, ChildViewFillsTheFrameClientArea) {
    guitest::PrivateCurrentUser registry;
    Win32xx::CFrame frame;
    CountingDialog view(IDD_MAIN);
    frame.SetView(view);
    frame.SetFrameMenu(IDR_MAIN_MENU);
    ASSERT_NE(frame.Create(nullptr), nullptr);
    ASSERT_NE(view.GetHwnd(), nullptr);
    EXPECT_EQ(::GetParent(view.GetHwnd()), frame.GetHwnd());
    EXPECT_TRUE(::GetWindowLongW(view.GetHwnd(), GWL_STYLE) & WS_CHILD);
    EXPECT_NE(frame.GetFrameMenu(), nullptr);
    EXPECT_EQ(::GetMenu(frame.GetHwnd()), frame.GetFrameMenu());
    ::SetWindowPos(frame.GetHwnd(), nullptr, 10, 10, 640, 480, SWP_NOZORDER);
    RECT client{}, viewRect{};
    ::GetClientRect(frame.GetHwnd(), &client);
    ::GetClientRect(view.GetHwnd(), &viewRect);
    EXPECT_EQ(viewRect.right, client.right);
    EXPECT_EQ(viewRect.bottom, client.bottom);
    ::SendMessageW(frame.GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(frame.GetHwnd(), nullptr);
    EXPECT_EQ(view.GetHwnd(), nullptr);
    MSG msg;
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // the frame ends the loop
}

TEST(FrameSettings, PlacementRoundTripsThroughTheRegistry) {
    guitest::PrivateCurrentUser registry;
    ASSERT_TRUE(registry.active());
    const std::wstring key = L"Software\\PeltoSystems\\MorvaManager\\Frame Settings";
    {
        Win32xx::CFrame frame;
        EXPECT_FALSE(frame.LoadRegistrySettings(L"PeltoSystems\\MorvaManager"));
        EXPECT_EQ(frame.GetInitValues().position.right, 0);
        ASSERT_NE(frame.Create(nullptr), nullptr);
        ::SetWindowPos(frame.GetHwnd(), nullptr, 40, 50, 500, 400, SWP_NOZORDER);
        EXPECT_TRUE(frame.SaveRegistrySettings());
        ::SendMessageW(frame.GetHwnd(), WM_CLOSE, 0, 0);
    }
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    struct Expected {
        const wchar_t* name;
        DWORD value;
    };
    for (const Expected& e : {Expected{L"Top", 50}, Expected{L"Left", 40}, Expected{L"Width", 500},
                              Expected{L"Height", 400}, Expected{L"Statusbar", 0}, Expected{L"Toolbar", 0}}) {
        guitest::RegistryValue value = guitest::readRegistryValue(HKEY_CURRENT_USER, key, e.name);
        ASSERT_TRUE(value.exists) << e.name;
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD)) << e.name;
        ASSERT_EQ(value.data.size(), 4u) << e.name;
        EXPECT_EQ(*reinterpret_cast<DWORD*>(value.data.data()), e.value) << e.name;
    }
    Win32xx::CFrame again;
    ASSERT_TRUE(again.LoadRegistrySettings(L"PeltoSystems\\MorvaManager"));
    const RECT& r = again.GetInitValues().position;
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 400);
    ASSERT_NE(again.Create(nullptr), nullptr);
    RECT placed{};
    ::GetWindowRect(again.GetHwnd(), &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 50);
    again.Destroy();
    ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(ControlReflection, ReachesTheNumericEditAndStillTheDialog) {
    CountingDialog dialog;
    ASSERT_NE(dialog.DoModeless(nullptr), nullptr);
    HWND edit = dialog.GetDlgItem(IDC_QUICK_FILL_LEFT_SLOPE);
    HWND other = dialog.GetDlgItem(IDC_QUICK_FILL_LEFT_FREQUENCY);
    dialog.edit.setValue(2.5);
    ::SetFocus(edit);  // EN_SETFOCUS: the plain number
    EXPECT_EQ(guitest::windowText(edit), L"2.5");
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    int changes = dialog.changeCount;
    guitest::typeText(edit, L"1.2.5");  // the second point is swallowed: EN_CHANGE came back
    EXPECT_EQ(guitest::windowText(edit), L"1.25");
    EXPECT_GT(dialog.changeCount, changes);  // the dialog still sees the notification
    ::SetFocus(other);                       // EN_KILLFOCUS: read, clamp, round, decorate
    EXPECT_DOUBLE_EQ(dialog.edit.value, 1.25);
    EXPECT_TRUE(dialog.edit.hasValue);
    dialog.EndDialog(IDCANCEL);
}

class FailingApp : public Win32xx::CWinApp {
public:
    explicit FailingApp(BOOL result) : result(result) {}
    BOOL InitInstance() override { return result; }
    BOOL result;
};

TEST(Application, RunEndsWithMinusOneWhenInitialisationFails) {
    FailingApp app(FALSE);
    EXPECT_EQ(Win32xx::CWinApp::GetApp(), &app);
    EXPECT_EQ(app.Run(), -1);
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(static_cast<int>(msg.wParam), -1);
}

TEST(Application, RunReturnsTheQuitCode) {
    FailingApp app(TRUE);
    ::PostQuitMessage(5);
    EXPECT_EQ(app.Run(), 5);
}

TEST(Resources, StringsMenuAndDialogsAreThere) {
    EXPECT_EQ(Win32xx::LoadResourceString(IDS_TITLE), L"Morva Manager");
    EXPECT_EQ(Win32xx::LoadResourceString(IDS_START), L"-> Start ->");
    EXPECT_EQ(Win32xx::LoadResourceString(IDS_VERSION), L"2.1.0.9273");
    std::wstring tip = Win32xx::LoadResourceString(IDS_TIP_SOURCE_PROFILE);
    EXPECT_EQ(tip.rfind(L"Selected input profile. \n\n Defines", 0), 0u) << "line breaks are real";
    for (UINT id = IDS_TIP_ADVANCED_LEFT; id <= IDS_TIP_QUICK_FILL_RIGHT_FREQUENCY; ++id) {
        EXPECT_FALSE(Win32xx::LoadResourceString(id).empty()) << id;
    }
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    ASSERT_NE(menu, nullptr);
    wchar_t text[64] = {};
    EXPECT_GT(::GetMenuStringW(menu, ID_EXPLORE_MORVA_PROFILES, text, 64, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, L"Explore Morva Profiles");
    EXPECT_GT(::GetMenuStringW(menu, ID_ABOUT, text, 64, MF_BYCOMMAND), 0);
    ::DestroyMenu(menu);
    for (UINT dialog : {IDD_MORVA_PROFILE_EDITOR, IDD_ABOUT, IDD_MAIN, IDD_SOURCE_PROFILE_ADVANCED,
                        IDD_SOURCE_PROFILE_EDITOR, IDD_FIRMWARE_UPDATE, IDD_FORCES, IDD_EQUALIZER_QUICK_FILL}) {
        EXPECT_NE(::FindResourceW(nullptr, MAKEINTRESOURCEW(dialog), RT_DIALOG), nullptr) << dialog;
    }
    for (UINT icon :
         {IDI_MORVA, IDI_TRAJECTORY, IDI_HANDLING, IDI_ATTITUDE, IDI_EFFECTS, IDI_SEAT_PICTURE, IDI_SOURCE_PICTURE}) {
        EXPECT_NE(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon)), nullptr) << icon;
    }
}

TEST(Resources, SoundsAreWaveResourcesThatPlaySoundFinds) {
    for (UINT sound : {IDR_SOUND_STOP, IDR_SOUND_START}) {
        HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(sound), L"WAVE");
        ASSERT_NE(found, nullptr) << sound;
        const char* data = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data, 4), "RIFF");
        EXPECT_EQ(std::string(data + 8, 4), "WAVE");
    }
}

// Every dialog of the program, as the resources lay it out, for the record.
TEST(Resources, ScreenshotsOfTheDialogs) {
    guitest::GdiPlusSession gdiplus;
    struct Shot {
        UINT id;
        const wchar_t* file;
    };
    for (const Shot& shot :
         {Shot{IDD_MORVA_PROFILE_EDITOR, L"dialog-morva-profile.png"},
          Shot{IDD_SOURCE_PROFILE_EDITOR, L"dialog-source-profile.png"},
          Shot{IDD_SOURCE_PROFILE_ADVANCED, L"dialog-advanced.png"},
          Shot{IDD_EQUALIZER_QUICK_FILL, L"dialog-quick-fill.png"}, Shot{IDD_FORCES, L"dialog-forces.png"},
          Shot{IDD_ABOUT, L"dialog-about.png"}, Shot{IDD_FIRMWARE_UPDATE, L"dialog-firmware.png"}}) {
        Win32xx::CDialog dialog(shot.id);
        HWND window = dialog.DoModeless(nullptr);
        ASSERT_NE(window, nullptr) << shot.id;
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ASSERT_TRUE(guitest::settle());
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(guitest::saveWindowPng(window, guitest::screenshotFolder() + shot.file)) << shot.id;
    }
}

}  // namespace
