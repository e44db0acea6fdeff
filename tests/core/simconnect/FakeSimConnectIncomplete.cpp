// A "SimConnect.dll" that offers only SimConnect_Open, as an old or foreign library would.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT WINAPI SimConnect_Open(HANDLE*, LPCSTR, HWND, DWORD, HANDLE, DWORD) {
    return E_FAIL;
}
