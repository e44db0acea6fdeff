#include "core/simconnect/SimConnectBinding.h"

#include "core/simconnect/AircraftDefinition.h"
#include "core/simconnect/SimConnectProtocol.h"

namespace core::simconnect {

namespace {

template <typename Function>
Function lookUp(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

SimConnectBinding::LoadResult SimConnectBinding::load(const std::wstring& path) {
    loaded = false;
    library = LoadLibraryW(path.c_str());
    if (library == nullptr) {
        return LoadResult::Missing;
    }
    openFunction = lookUp<OpenFunction>(library, "SimConnect_Open");
    closeFunction = lookUp<CloseFunction>(library, "SimConnect_Close");
    addToDataDefinitionFunction = lookUp<AddToDataDefinitionFunction>(library, "SimConnect_AddToDataDefinition");
    getNextDispatchFunction = lookUp<GetNextDispatchFunction>(library, "SimConnect_GetNextDispatch");
    subscribeToSystemEventFunction =
        lookUp<SubscribeToSystemEventFunction>(library, "SimConnect_SubscribeToSystemEvent");
    requestSystemStateFunction = lookUp<RequestSystemStateFunction>(library, "SimConnect_RequestSystemState");
    requestDataOnSimObjectFunction =
        lookUp<RequestDataOnSimObjectFunction>(library, "SimConnect_RequestDataOnSimObject");
    loaded = openFunction != nullptr && closeFunction != nullptr && addToDataDefinitionFunction != nullptr &&
             getNextDispatchFunction != nullptr && subscribeToSystemEventFunction != nullptr &&
             requestSystemStateFunction != nullptr && requestDataOnSimObjectFunction != nullptr;
    return loaded ? LoadResult::Loaded : LoadResult::Incomplete;
}

HRESULT SimConnectBinding::open(HANDLE* handle, const char* name, HWND window, DWORD userEvent, HANDLE event,
                                DWORD configIndex) const {
    return loaded ? openFunction(handle, name, window, userEvent, event, configIndex) : E_FAIL;
}

HRESULT SimConnectBinding::close(HANDLE handle) const {
    return loaded ? closeFunction(handle) : E_FAIL;
}

HRESULT SimConnectBinding::addToDataDefinition(HANDLE handle, DWORD definitionId, const char* datumName,
                                               const char* unitsName, DWORD dataType, float epsilon,
                                               DWORD datumId) const {
    return loaded ? addToDataDefinitionFunction(handle, definitionId, datumName, unitsName, dataType, epsilon, datumId)
                  : E_FAIL;
}

HRESULT SimConnectBinding::getNextDispatch(HANDLE handle, void** message, DWORD* size) const {
    return loaded ? getNextDispatchFunction(handle, message, size) : E_FAIL;
}

HRESULT SimConnectBinding::subscribeToSystemEvent(HANDLE handle, DWORD eventId, const char* eventName) const {
    return loaded ? subscribeToSystemEventFunction(handle, eventId, eventName) : E_FAIL;
}

HRESULT SimConnectBinding::requestSystemState(HANDLE handle, DWORD requestId, const char* state) const {
    return loaded ? requestSystemStateFunction(handle, requestId, state) : E_FAIL;
}

HRESULT SimConnectBinding::requestDataOnSimObject(HANDLE handle, DWORD requestId, DWORD definitionId, DWORD objectId,
                                                  DWORD period, DWORD flags, DWORD origin, DWORD interval,
                                                  DWORD limit) const {
    return loaded ? requestDataOnSimObjectFunction(handle, requestId, definitionId, objectId, period, flags, origin,
                                                   interval, limit)
                  : E_FAIL;
}

void SimConnectBinding::setUpAircraftDefinition(HANDLE handle) const {
    for (const AircraftDefinition::Datum& datum : AircraftDefinition::datums) {
        addToDataDefinition(handle, AircraftDefinition::definitionId, datum.name, datum.units, datum.dataType, 0.0f,
                            unused);
    }
    for (DWORD id = 0; id < AircraftDefinition::eventCount; ++id) {
        subscribeToSystemEvent(handle, id, AircraftDefinition::eventNames[id]);
    }
    requestSystemState(handle, AircraftDefinition::stateRequestId, AircraftDefinition::stateName);
}

}  // namespace core::simconnect
