#pragma once

#include <windows.h>

namespace testsupport {

// The process that owns this prefix's desktop window (Wine's desktop process), or 0 when
// none does.
inline DWORD desktopProcessId() {
    DWORD process = 0;
    const HWND desktop = ::GetDesktopWindow();
    return desktop != nullptr && ::GetWindowThreadProcessId(desktop, &process) != 0 ? process : 0;
}

}  // namespace testsupport
