#include <gtest/gtest.h>

#include <atomic>

#include "core/memory/KernelHandle.h"
#include "core/win32/CGdiPlusBitmapResource.h"
#include "core/win32/SplashWnd.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/harness/GuiDriver.h"
#include "tests/gui/harness/Screenshot.h"

namespace {

TEST(SplashPicture, LoadsTheGifResource) {
    guitest::GdiPlusSession gdiplus;
    core::win32::CGdiPlusBitmapResource picture;
    ASSERT_TRUE(picture.load(IDR_SPLASH_GIF));
    ASSERT_NE(picture.getBitmap(), nullptr);
    EXPECT_EQ(picture.getBitmap()->GetWidth(), 600u);
    EXPECT_EQ(picture.getBitmap()->GetHeight(), 371u);
    ASSERT_TRUE(picture.load(IDR_SPLASH_GIF));  // loading again replaces the picture
    EXPECT_EQ(picture.getBitmap()->GetWidth(), 600u);
}

TEST(SplashWindow, LifeCycle) {
    guitest::GdiPlusSession gdiplus;
    core::win32::CGdiPlusBitmapResource picture;
    ASSERT_TRUE(picture.load(IDR_SPLASH_GIF));
    core::win32::SplashWnd splash;
    splash.show();  // no image: the thread ends at once
    EXPECT_EQ(splash.getWindow(), nullptr);
    splash.hide();
    EXPECT_EQ(splash.getThreadHandle(), nullptr);

    splash.setImage(picture.getBitmap());
    ASSERT_TRUE(splash.hasImage());
    splash.show();
    HWND window = splash.getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & WS_POPUP, static_cast<DWORD>(WS_POPUP));
    RECT r{}, work{};
    ::GetWindowRect(window, &r);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 371);
    EXPECT_EQ(r.left, (work.left + work.right - 600) / 2);
    EXPECT_EQ(r.top, (work.top + work.bottom - 371) / 2);
    EXPECT_NE(::GetWindowThreadProcessId(window, nullptr), ::GetCurrentThreadId());
    // Painted before the picture: the paint is sent to the splash thread and waited for.
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(guitest::saveWindowPng(window, guitest::screenshotFolder() + L"splash.png"));
    splash.show();  // already shown: nothing
    EXPECT_EQ(splash.getWindow(), window);
    splash.hide();
    EXPECT_EQ(splash.getThreadHandle(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(splash.hasImage());  // kept until the object goes
}

// A splash thread that is busy when hide gives up waiting must keep its image (and the
// object) until it has ended.
HHOOK stallHook = nullptr;
const UINT stallMessage = WM_APP + 7;
std::atomic<bool> stalling{false};

LRESULT CALLBACK stallingHook(int code, WPARAM wParam, LPARAM lParam) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == stallMessage) {
        stalling = true;
        ::Sleep(1800);
    }
    return ::CallNextHookEx(stallHook, code, wParam, lParam);
}

TEST(SplashWindow, HideDoesNotFreeTheImageOfAThreadStillRunning) {
    guitest::GdiPlusSession gdiplus;
    core::win32::CGdiPlusBitmapResource picture;
    ASSERT_TRUE(picture.load(IDR_SPLASH_GIF));
    core::memory::KernelHandle thread;
    {
        core::win32::SplashWnd splash;
        splash.setImage(picture.getBitmap());
        splash.show();
        ASSERT_NE(splash.getWindow(), nullptr);
        stallHook = ::SetWindowsHookExW(WH_GETMESSAGE, stallingHook, nullptr, splash.getThreadId());
        ASSERT_NE(stallHook, nullptr);
        HANDLE duplicated = nullptr;
        ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), splash.getThreadHandle(), ::GetCurrentProcess(),
                                      &duplicated, SYNCHRONIZE, FALSE, 0));
        thread.reset(duplicated);
        ::PostMessageW(splash.getWindow(), stallMessage, 0, 0);
        ::InvalidateRect(splash.getWindow(), nullptr, FALSE);
        // The splash thread is stuck in its message once the hook has it.
        const ULONGLONG end = ::GetTickCount64() + 5000;
        while (!stalling && ::GetTickCount64() < end) {
            ::Sleep(5);  // poll until the hook runs
        }
        ASSERT_TRUE(stalling);
        splash.hide();  // gives up after 1000 ms
        EXPECT_NE(splash.getThreadHandle(), nullptr);
        EXPECT_EQ(::WaitForSingleObject(thread.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_TRUE(splash.hasImage());
    }  // the destructor waits for the thread before the image goes
    EXPECT_EQ(::WaitForSingleObject(thread.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ::UnhookWindowsHookEx(stallHook);
}

}  // namespace
