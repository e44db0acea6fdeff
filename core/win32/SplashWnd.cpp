#include "core/win32/SplashWnd.h"

#include <process.h>

#include <algorithm>

namespace core::win32 {

namespace {
const wchar_t className[] = L"SplashWnd";
}

SplashWnd::SplashWnd() : threadId(0), image(nullptr), window(nullptr), title() {}

SplashWnd::~SplashWnd() {
    if (threadHandle && !endThread(1000)) {
        // The thread may still paint with the image and this object: wait for its end.
        endThread(INFINITE);
    }
    delete image;
    image = nullptr;
}

void SplashWnd::setImage(Gdiplus::Image* newImage) {
    if (image == nullptr && newImage != nullptr) {
        image = newImage->Clone();
    }
}

void SplashWnd::show() {
    if (threadHandle) {
        return;
    }
    startedEvent.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    unsigned id = 0;
    threadHandle.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &SplashWnd::threadProc, this, 0, &id)));
    threadId = id;
    if (!threadHandle) {
        startedEvent.reset();
        ::OutputDebugStringW(L"Error starting SplashThread\n");
        return;
    }
    if (::WaitForSingleObject(startedEvent.get(), 5000) == WAIT_TIMEOUT) {
        ::OutputDebugStringW(L"Error starting SplashThread\n");
    }
}

void SplashWnd::hide() {
    if (threadHandle) {
        endThread(1000);
    }
}

bool SplashWnd::endThread(DWORD timeout) {
    // The quit message is posted again while waiting: a thread whose queue did not exist
    // yet at the first post would otherwise never see it.
    ULONGLONG start = ::GetTickCount64();
    for (;;) {
        ::PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        ULONGLONG elapsed = ::GetTickCount64() - start;
        if (timeout != INFINITE && elapsed >= timeout) {
            if (::WaitForSingleObject(threadHandle.get(), 0) != WAIT_OBJECT_0) {
                return false;
            }
            break;
        }
        DWORD slice = timeout == INFINITE ? 100 : static_cast<DWORD>(std::min<ULONGLONG>(100, timeout - elapsed));
        if (::WaitForSingleObject(threadHandle.get(), slice) == WAIT_OBJECT_0) {
            break;
        }
    }
    threadHandle.reset();
    startedEvent.reset();
    window = nullptr;
    return true;
}

unsigned __stdcall SplashWnd::threadProc(void* object) {
    SplashWnd* self = static_cast<SplashWnd*>(object);
    if (self->image == nullptr) {
        return 0;
    }
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &SplashWnd::windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(32512));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_APPSTARTING);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (!::RegisterClassW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ::OutputDebugStringW(L"Unable to register class SplashWnd\n");
        return 0;
    }
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    int width = static_cast<int>(self->image->GetWidth());
    int height = static_cast<int>(self->image->GetHeight());
    int x = (workArea.left + workArea.right - width) / 2;
    int y = (workArea.top + workArea.bottom - height) / 2;
    HWND created =
        ::CreateWindowExW(self->title.empty() ? WS_EX_TOOLWINDOW : 0, className, self->title.c_str(),
                          WS_POPUP | WS_CLIPCHILDREN, x, y, width, height, nullptr, nullptr, instance, nullptr);
    if (created == nullptr) {
        ::OutputDebugStringW(L"Unable to create SplashWnd\n");
        return 0;
    }
    self->window = created;
    ::SetWindowLongPtrW(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    ::ShowWindow(created, SW_SHOWNOACTIVATE);
    MSG msg{};
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ::SetEvent(self->startedEvent.get());
    for (;;) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            break;
        }
        if (got != -1) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    ::DestroyWindow(created);
    return 0;
}

LRESULT CALLBACK SplashWnd::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SplashWnd* self = reinterpret_cast<SplashWnd*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_PAINT) {
        if (self->image != nullptr) {
            Gdiplus::Graphics graphics(window);
            graphics.DrawImage(self->image, 0, 0, static_cast<INT>(self->image->GetWidth()),
                               static_cast<INT>(self->image->GetHeight()));
        }
        ::ValidateRect(window, nullptr);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace core::win32
