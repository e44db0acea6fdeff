#pragma once

#include <string>

#include "core/memory/KernelHandle.h"
#include "core/win32/GdiPlus.h"

namespace core::win32 {

// A borderless picture window, centred on the work area, run by a thread of its own.
class SplashWnd {
public:
    SplashWnd();
    ~SplashWnd();
    SplashWnd(const SplashWnd&) = delete;
    SplashWnd& operator=(const SplashWnd&) = delete;

    // Keeps a clone of image (the first one given); the caller keeps its own.
    void setImage(Gdiplus::Image* image);
    // Starts the splash thread and waits up to 5000 ms for its window.
    void show();
    // Ends the splash thread: WM_QUIT, then up to 1000 ms wait. A thread that has not ended
    // by then may still paint, so it stays owned (and the image alive) until a later hide
    // or the destructor, which waits for it.
    void hide();

    HANDLE getThreadHandle() const { return threadHandle.get(); }
    DWORD getThreadId() const { return threadId; }
    HWND getWindow() const { return window; }
    bool hasImage() const { return image != nullptr; }

private:
    static unsigned __stdcall threadProc(void* object);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Posts WM_QUIT and waits up to timeout; true when the thread has ended (handles closed).
    bool endThread(DWORD timeout);

    core::memory::KernelHandle threadHandle;
    DWORD threadId;
    core::memory::KernelHandle startedEvent;
    Gdiplus::Image* image;
    HWND window;
    std::wstring title;
};

}  // namespace core::win32
