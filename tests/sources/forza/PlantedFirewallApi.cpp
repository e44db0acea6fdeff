// A library named like the system's firewallAPI.dll, to be planted beside a program: when
// any process loads it, it leaves a mark in that process's environment.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        SetEnvironmentVariableW(L"MORVA_PLANTED_FIREWALLAPI", L"loaded");
    return TRUE;
}
