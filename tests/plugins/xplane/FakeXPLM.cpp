// A stand-in for the simulator's plug-in library: a table of dataref values, the
// registered flight-loop callback, and calls of it as the simulator makes them.

#include "tests/plugins/xplane/FakeXPLM.h"

#include <algorithm>
#include <map>
#include <string>

#include "plugins/xplane/XPlaneHostApi.h"

namespace {

struct DataRef {
    float floatValue = 0.0f;
    int intValue = 0;
    float array[8] = {};
    int arrayCount = 8;
};

const char* const knownNames[] = {
    "sim/time/paused",
    "sim/flightmodel/position/true_theta",
    "sim/flightmodel/position/true_phi",
    "sim/flightmodel/position/true_psi",
    "sim/flightmodel/position/local_ax",
    "sim/flightmodel/position/local_ay",
    "sim/flightmodel/position/local_az",
    "sim/flightmodel/position/P_dot",
    "sim/flightmodel/position/Q_dot",
    "sim/flightmodel/position/R_dot",
    "sim/aircraft/engine/acf_num_engines",
    "sim/flightmodel/engine/ENGN_thro",
    "sim/flightmodel/engine/ENGN_N1_",
    "sim/flightmodel/weight/m_total",
    "sim/flightmodel/failures/onground_any",
    "sim/flightmodel/position/true_airspeed",
    "sim/flightmodel/position/groundspeed",
    "sim/cockpit2/gauges/indicators/wind_speed_kts",
};

std::map<std::string, DataRef>& table() {
    static std::map<std::string, DataRef> refs = [] {
        std::map<std::string, DataRef> initial;
        for (const char* name : knownNames) {
            initial[name];
        }
        return initial;
    }();
    return refs;
}

Plugin::XPlane::FlightLoopFunction registered = nullptr;
void* registeredReference = nullptr;
float registeredInterval = 0.0f;
int lookups = 0;
float sinceLastFlightLoop = 0.0f;
int flightLoops = 0;

}  // namespace

extern "C" {

// Simulator side. Like the simulator, an unknown name gives a null handle.
__declspec(dllexport) Plugin::XPlane::DataHandle XPLMFindDataRef(const char* name) {
    ++lookups;
    auto found = table().find(name);
    return found == table().end() ? nullptr : &found->second;
}

__declspec(dllexport) int XPLMGetDatai(Plugin::XPlane::DataHandle handle) {
    return handle == nullptr ? 0 : static_cast<DataRef*>(handle)->intValue;
}

__declspec(dllexport) float XPLMGetDataf(Plugin::XPlane::DataHandle handle) {
    return handle == nullptr ? 0.0f : static_cast<DataRef*>(handle)->floatValue;
}

__declspec(dllexport) int XPLMGetDatavf(Plugin::XPlane::DataHandle handle, float* values, int offset, int count) {
    if (handle == nullptr) {
        return 0;
    }
    const DataRef& ref = *static_cast<DataRef*>(handle);
    if (values == nullptr) {
        return ref.arrayCount;
    }
    const int n = std::max(0, std::min(count, ref.arrayCount - offset));
    for (int i = 0; i < n; ++i) {
        values[i] = ref.array[offset + i];
    }
    return n;
}

__declspec(dllexport) void XPLMRegisterFlightLoopCallback(Plugin::XPlane::FlightLoopFunction function, float interval,
                                                          void* reference) {
    registered = function;
    registeredInterval = interval;
    registeredReference = reference;
}

__declspec(dllexport) void XPLMUnregisterFlightLoopCallback(Plugin::XPlane::FlightLoopFunction function,
                                                            void* reference) {
    if (function == registered && reference == registeredReference) {
        registered = nullptr;
    }
}

// Test side.
void FakeXPLM_setFloat(const char* name, float value) {
    table()[name].floatValue = value;
}

void FakeXPLM_setInt(const char* name, int value) {
    table()[name].intValue = value;
}

void FakeXPLM_setArray(const char* name, const float* values, int count) {
    DataRef& ref = table()[name];
    ref.arrayCount = std::min(count, 8);
    for (int i = 0; i < ref.arrayCount; ++i) {
        ref.array[i] = values[i];
    }
}

int FakeXPLM_runFlightLoop(float elapsed, float* result) {
    if (registered == nullptr) {
        return 0;
    }
    sinceLastFlightLoop += elapsed;
    *result = registered(elapsed, sinceLastFlightLoop, ++flightLoops, registeredReference);
    return 1;
}

float FakeXPLM_registeredInterval() {
    return registered == nullptr ? 0.0f : registeredInterval;
}

int FakeXPLM_lookupCount() {
    return lookups;
}
}
