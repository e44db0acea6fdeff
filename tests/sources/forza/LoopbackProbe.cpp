// Run from a folder that also holds a planted firewallAPI.dll. "exemption" runs the loopback
// exemption for a name that no package carries; "bare" loads the library by its bare name,
// as a program may find it. Exit code: 1 when the planted library was loaded, 0 when not,
// 2 for a wrong command line.
#include <windows.h>

#include <string>

#include "sources/forza/LoopbackForAppContainers.h"

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc == 2 ? argv[1] : L"";
    if (mode == L"exemption") {
        Source::Forza::enableLoopbackForAppContainers(L"\x01no package has this name\x01");
    } else if (mode == L"bare") {
        if (HMODULE module = LoadLibraryW(L"firewallAPI.dll"))
            FreeLibrary(module);
    } else {
        return 2;
    }
    return GetEnvironmentVariableW(L"MORVA_PLANTED_FIREWALLAPI", nullptr, 0) > 0 ? 1 : 0;
}
