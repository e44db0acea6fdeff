#pragma once

#include <windows.h>

#include <string>

namespace core::simconnect {

// The seven SimConnect client calls, taken at run time from a "SimConnect.dll" that the
// user's simulator installs; nothing links the library itself. Every wrapper returns
// E_FAIL without calling while no complete library is loaded. A loaded library is never
// freed, since a connection may still use it.
class SimConnectBinding {
public:
    using OpenFunction = HRESULT(WINAPI*)(HANDLE* handle, LPCSTR name, HWND window, DWORD userEvent, HANDLE event,
                                          DWORD configIndex);
    using CloseFunction = HRESULT(WINAPI*)(HANDLE handle);
    using AddToDataDefinitionFunction = HRESULT(WINAPI*)(HANDLE handle, DWORD definitionId, const char* datumName,
                                                         const char* unitsName, DWORD dataType, float epsilon,
                                                         DWORD datumId);
    using GetNextDispatchFunction = HRESULT(WINAPI*)(HANDLE handle, void** message, DWORD* size);
    using SubscribeToSystemEventFunction = HRESULT(WINAPI*)(HANDLE handle, DWORD eventId, const char* eventName);
    using RequestSystemStateFunction = HRESULT(WINAPI*)(HANDLE handle, DWORD requestId, const char* state);
    using RequestDataOnSimObjectFunction = HRESULT(WINAPI*)(HANDLE handle, DWORD requestId, DWORD definitionId,
                                                            DWORD objectId, DWORD period, DWORD flags, DWORD origin,
                                                            DWORD interval, DWORD limit);

    enum class LoadResult {
        Loaded,
        Missing,     // the library could not be loaded
        Incomplete,  // it lacks one of the seven entry points; none of them is used
    };

    SimConnectBinding() = default;
    SimConnectBinding(const SimConnectBinding&) = delete;
    SimConnectBinding& operator=(const SimConnectBinding&) = delete;

    // Loads the library (a bare name goes through the system's search, a full path does not)
    // and takes the seven entry points from it. The library of an earlier load stays loaded.
    LoadResult load(const std::wstring& library);
    bool isLoaded() const { return loaded; }

    HRESULT open(HANDLE* handle, const char* name, HWND window, DWORD userEvent, HANDLE event, DWORD configIndex) const;
    HRESULT close(HANDLE handle) const;
    HRESULT addToDataDefinition(HANDLE handle, DWORD definitionId, const char* datumName, const char* unitsName,
                                DWORD dataType, float epsilon, DWORD datumId) const;
    HRESULT getNextDispatch(HANDLE handle, void** message, DWORD* size) const;
    HRESULT subscribeToSystemEvent(HANDLE handle, DWORD eventId, const char* eventName) const;
    HRESULT requestSystemState(HANDLE handle, DWORD requestId, const char* state) const;
    HRESULT requestDataOnSimObject(HANDLE handle, DWORD requestId, DWORD definitionId, DWORD objectId, DWORD period,
                                   DWORD flags, DWORD origin, DWORD interval, DWORD limit) const;

    // Adds the aircraft definition's datums, subscribes to its four system events and asks
    // for the "Sim" state; their results are not checked, as a definition that failed only
    // means no data arrives.
    void setUpAircraftDefinition(HANDLE handle) const;

private:
    HMODULE library = nullptr;
    bool loaded = false;
    OpenFunction openFunction = nullptr;
    CloseFunction closeFunction = nullptr;
    AddToDataDefinitionFunction addToDataDefinitionFunction = nullptr;
    GetNextDispatchFunction getNextDispatchFunction = nullptr;
    SubscribeToSystemEventFunction subscribeToSystemEventFunction = nullptr;
    RequestSystemStateFunction requestSystemStateFunction = nullptr;
    RequestDataOnSimObjectFunction requestDataOnSimObjectFunction = nullptr;
};

}  // namespace core::simconnect
