// Stands in for the 32-bit games whose memory the sources read at fixed addresses and main-
// module offsets. It loads the "Engine.dll" beside it and runs for the number of seconds on
// its command line; any other command line ends it at once with exit code 1. The tests write
// the games' pointers and values into its memory while it runs. It is copied under each
// game's executable name.
#include <windows.h>

#include <shellapi.h>

// Zero-filled and linked at 0x400000 without relocation, it begins near 0x40C000 and spans
// every fixed address and main-module offset of the games (wine refuses to allocate in part
// of that range, so it must belong to the image).
unsigned char gameMemory[16 << 20];

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const int seconds = count == 2 ? _wtoi(arguments[1]) : 0;
    if (seconds <= 0) {
        return 1;
    }
    if (LoadLibraryW(L"Engine.dll") == nullptr) {
        return 2;
    }
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return gameMemory[0];
}
