#pragma once

#include <windows.h>

#include <string>

namespace guitest {

// Starts GDI+ for the object's life.
class GdiPlusSession {
public:
    GdiPlusSession();
    ~GdiPlusSession();
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;

private:
    ULONG_PTR token;
};

// Saves what the screen shows of window (with its frame) as a PNG; needs GDI+ started.
bool saveWindowPng(HWND window, const std::wstring& path);
// The folder that collects the test screenshots: "screenshots\" beside the test programs.
std::wstring screenshotFolder();

}  // namespace guitest
