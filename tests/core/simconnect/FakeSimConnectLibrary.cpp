// A stand-in for the SimConnect client library: the seven calls of this program, driven by
// the control block of FakeSimConnectControl.h. Without a control block every call fails, as
// with no simulator running.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory/KernelHandle.h"
#include "core/memory/MappedView.h"
#include "core/simconnect/AircraftDefinition.h"
#include "core/simconnect/SimConnectProtocol.h"
#include "tests/core/simconnect/FakeSimConnectControl.h"

namespace {

namespace sc = core::simconnect;
using fakesimconnect::Control;

// The state of this process's client.
struct Client {
    HANDLE current = nullptr;
    unsigned opened = 0;
    std::uint32_t definitionBytes = 0;
    bool requested = false;
    std::uint32_t requestId = 0;
    LARGE_INTEGER lastState{};
    unsigned sentStates = 0;
    unsigned char message[fakesimconnect::maxMessageBytes + fakesimconnect::stateBytes + 64] = {};
};
Client client;

// The control block, mapped once found; null while no test has set one up. The mapping's
// handle is kept with the view, so that its name lives on and the next test of this process
// makes no block of its own but opens this one again: wine drops the name of a mapping
// that only a view still holds.
Control* controlView(HANDLE& mutex) {
    static HANDLE foundMutex = nullptr;
    static Control* view = nullptr;
    if (view == nullptr) {
        core::memory::KernelHandle openedMutex(
            OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, fakesimconnect::mutexName));
        core::memory::KernelHandle mapping(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, fakesimconnect::mappingName));
        core::memory::MappedView mapped(
            mapping ? MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Control)) : nullptr);
        if (!openedMutex || !mapped) {
            return nullptr;
        }
        // Kept for the life of the process: the library is never unloaded.
        foundMutex = openedMutex.release();
        mapping.release();
        view = static_cast<Control*>(mapped.release());
    }
    mutex = foundMutex;
    return view;
}

// Holds the control block's lock; control is null when there is no block.
class Locked {
public:
    Locked() {
        HANDLE mutex = nullptr;
        Control* view = controlView(mutex);
        if (view == nullptr) {
            return;
        }
        const DWORD waited = WaitForSingleObject(mutex, 5000);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            held = mutex;
            control = view;
        }
    }
    ~Locked() {
        if (held != nullptr) {
            ReleaseMutex(held);
        }
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    Control* control = nullptr;

private:
    HANDLE held = nullptr;
};

std::string result(HRESULT hr) {
    return hr == S_OK ? "0" : hr == E_FAIL ? "E_FAIL" : std::to_string(static_cast<long>(hr));
}

std::string handleText(HANDLE handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

std::string text(const char* value) {
    return value == nullptr ? "(null)" : value;
}

void logCall(Control& control, const std::string& line) {
    const std::string withEnd = line + "\n";
    const std::uint32_t last = control.lastLineStart;
    if (control.logLength - last == withEnd.size() &&
        std::memcmp(control.log + last, withEnd.data(), withEnd.size()) == 0) {
        ++control.lastLineRepeats;
        return;
    }
    if (control.logLength + withEnd.size() > fakesimconnect::logBytes) {
        control.logOverflow = 1;
        return;
    }
    control.lastLineStart = control.logLength;
    std::memcpy(control.log + control.logLength, withEnd.data(), withEnd.size());
    control.logLength += static_cast<std::uint32_t>(withEnd.size());
    control.lastLineRepeats = 0;
}

void put32(unsigned char* bytes, std::uint32_t offset, std::uint32_t value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

std::uint32_t stateMessage(const Control& control);

// Builds the next message into the client's buffer: a queued one first, then a state when
// one is due. Its size, or 0 for none.
std::uint32_t nextMessage(Control& control) {
    if (control.queueCount > 0) {
        const fakesimconnect::QueuedMessage& queued = control.queue[control.queueHead];
        control.queueHead = (control.queueHead + 1) % fakesimconnect::queueLength;
        --control.queueCount;
        const std::uint32_t size = queued.size <= fakesimconnect::maxMessageBytes ? queued.size : 0;
        std::memcpy(client.message, queued.bytes, size);
        return size;
    }
    if (!client.requested) {
        return 0;
    }
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    const double elapsedUs =
        static_cast<double>(now.QuadPart - client.lastState.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
    bool due = control.statePeriodUs > 0 && elapsedUs >= control.statePeriodUs;
    if (!due && control.statesToSend > 0) {
        --control.statesToSend;
        due = true;
    }
    if (!due) {
        return 0;
    }
    client.lastState = now;
    return stateMessage(control);
}

std::uint32_t stateMessage(const Control& control) {
    const std::uint32_t dataBytes = client.definitionBytes <= fakesimconnect::maxMessageBytes
                                        ? client.definitionBytes
                                        : fakesimconnect::maxMessageBytes;
    const std::uint32_t size = sc::layout::dataStart + dataBytes;
    std::memset(client.message, 0, size);
    put32(client.message, sc::layout::size, size);
    put32(client.message, sc::layout::version, 4);
    put32(client.message, sc::layout::id, sc::recvSimObjectData);
    put32(client.message, sc::layout::dataRequestId, client.requestId);
    put32(client.message, sc::layout::dataEntryNumber, 1);
    put32(client.message, sc::layout::dataOutOf, 1);
    const unsigned slot = control.alternate != 0 ? client.sentStates % 2 : 0;
    ++client.sentStates;
    std::memcpy(client.message + sc::layout::dataStart, control.states[slot],
                dataBytes < fakesimconnect::stateBytes ? dataBytes : fakesimconnect::stateBytes);
    return size;
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI
    SimConnect_Open(HANDLE* handle, LPCSTR name, HWND window, DWORD userEvent, HANDLE event, DWORD configIndex) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = locked.control->openResult;
    if (hr == S_OK) {
        client.current = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x5100 + ++client.opened));
        client.definitionBytes = 0;
        client.requested = false;
        client.sentStates = 0;
        *handle = client.current;
    }
    logCall(*locked.control, "SimConnect_Open(" + text(name) + ", " + handleText(window) + ", " +
                                 std::to_string(userEvent) + ", " + handleText(event) + ", " +
                                 std::to_string(configIndex) + ") -> " + result(hr) +
                                 (hr == S_OK ? " handle " + handleText(client.current) : ""));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_Close(HANDLE handle) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = handle == client.current && handle != nullptr ? S_OK : E_FAIL;
    if (hr == S_OK) {
        client.current = nullptr;
        client.requested = false;
    }
    logCall(*locked.control, "SimConnect_Close(" + handleText(handle) + ") -> " + result(hr));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI
    SimConnect_AddToDataDefinition(HANDLE handle, DWORD definitionId, const char* datumName, const char* unitsName,
                                   DWORD dataType, float epsilon, DWORD datumId) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = handle == client.current && handle != nullptr ? S_OK : E_FAIL;
    if (hr == S_OK) {
        client.definitionBytes += sc::AircraftDefinition::datumBytes(dataType);
    }
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(epsilon));
    logCall(*locked.control, "SimConnect_AddToDataDefinition(" + handleText(handle) + ", " +
                                 std::to_string(definitionId) + ", " + text(datumName) + ", " + text(unitsName) + ", " +
                                 std::to_string(dataType) + ", " + number + ", " + std::to_string(datumId) + ") -> " +
                                 result(hr));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI
    SimConnect_SubscribeToSystemEvent(HANDLE handle, DWORD eventId, const char* eventName) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = handle == client.current && handle != nullptr ? S_OK : E_FAIL;
    logCall(*locked.control, "SimConnect_SubscribeToSystemEvent(" + handleText(handle) + ", " +
                                 std::to_string(eventId) + ", " + text(eventName) + ") -> " + result(hr));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_RequestSystemState(HANDLE handle, DWORD requestId, const char* state) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    Control& control = *locked.control;
    const HRESULT hr = handle == client.current && handle != nullptr ? S_OK : E_FAIL;
    if (hr == S_OK && control.queueCount < fakesimconnect::queueLength) {
        // The simulator answers with the state's integer.
        fakesimconnect::QueuedMessage& reply =
            control.queue[(control.queueHead + control.queueCount) % fakesimconnect::queueLength];
        std::memset(&reply, 0, sizeof reply);
        reply.size = sc::layout::stateBytes;
        put32(reply.bytes, sc::layout::size, reply.size);
        put32(reply.bytes, sc::layout::version, 4);
        put32(reply.bytes, sc::layout::id, sc::recvSystemState);
        put32(reply.bytes, sc::layout::stateRequestId, requestId);
        put32(reply.bytes, sc::layout::stateInteger, control.simState);
        ++control.queueCount;
    }
    logCall(control, "SimConnect_RequestSystemState(" + handleText(handle) + ", " + std::to_string(requestId) + ", " +
                         text(state) + ") -> " + result(hr));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI
    SimConnect_RequestDataOnSimObject(HANDLE handle, DWORD requestId, DWORD definitionId, DWORD objectId, DWORD period,
                                      DWORD flags, DWORD origin, DWORD interval, DWORD limit) {
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    const HRESULT hr = handle == client.current && handle != nullptr ? S_OK : E_FAIL;
    if (hr == S_OK) {
        client.requested = true;
        client.requestId = requestId;
        QueryPerformanceCounter(&client.lastState);
    }
    logCall(*locked.control, "SimConnect_RequestDataOnSimObject(" + handleText(handle) + ", " +
                                 std::to_string(requestId) + ", " + std::to_string(definitionId) + ", " +
                                 std::to_string(objectId) + ", " + std::to_string(period) + ", " +
                                 std::to_string(flags) + ", " + std::to_string(origin) + ", " +
                                 std::to_string(interval) + ", " + std::to_string(limit) + ") -> " + result(hr));
    return hr;
}

__declspec(dllexport) HRESULT WINAPI SimConnect_GetNextDispatch(HANDLE handle, void** message, DWORD* size) {
    HANDLE mutex = nullptr;
    const Control* view = controlView(mutex);
    if (view != nullptr && view->flood != 0 && client.requested && handle == client.current && handle != nullptr) {
        *size = stateMessage(*view);
        *message = client.message;
        return S_OK;
    }
    Locked locked;
    if (locked.control == nullptr) {
        return E_FAIL;
    }
    std::uint32_t length = 0;
    if (handle == client.current && handle != nullptr) {
        length = nextMessage(*locked.control);
    }
    const HRESULT hr = length > 0 ? S_OK : E_FAIL;
    std::string line = "SimConnect_GetNextDispatch(" + handleText(handle) + ") -> " + result(hr);
    if (hr == S_OK) {
        std::uint32_t id = 0;
        std::memcpy(&id, client.message + sc::layout::id, sizeof id);
        line += " id " + std::to_string(id) + " size " + std::to_string(length);
        *message = client.message;
        *size = length;
    }
    logCall(*locked.control, line);
    return hr;
}

}  // extern "C"
