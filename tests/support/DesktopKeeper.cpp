// Started by cmake/wine-session.sh before any test: holding a hidden window, it makes Wine
// start the desktop process once, from the session, and keeps it alive until the session
// ends. Otherwise the first test that opens a window starts the desktop process, which
// keeps that test's stderr pipe open, and the test runner waits on the pipe until it times out.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND window = ::CreateWindowExW(0, L"Static", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&message);
    }
    return 0;
}
