// A stand-in for a helper that has a message queue but ignores WM_QUIT; it ends by itself
// after 60 s. It holds the mutex "MorvaDeafHelperReady" once its queue exists.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    // The queue exists: a test may now post to it.
    CreateMutexW(nullptr, FALSE, L"MorvaDeafHelperReady");
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 60000) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        Sleep(10);
    }
    return 0;
}
