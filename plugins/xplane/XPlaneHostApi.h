#pragma once

// The few functions of the simulator's plug-in library ("XPLM_64.dll") that this plug-in
// calls, declared from how they are used. The import library comes from XPLM_64.def.

namespace Plugin::XPlane {

// An opaque handle to one named simulator variable.
using DataHandle = void*;
// Called by the simulator once per flight loop; returns when to be called again
// (negative: after that many flight loops).
using FlightLoopFunction = float (*)(float elapsedSinceLastCall, float elapsedSinceLastFlightLoop, int counter,
                                     void* reference);

}  // namespace Plugin::XPlane

extern "C" {
Plugin::XPlane::DataHandle XPLMFindDataRef(const char* name);
int XPLMGetDatai(Plugin::XPlane::DataHandle handle);
float XPLMGetDataf(Plugin::XPlane::DataHandle handle);
int XPLMGetDatavf(Plugin::XPlane::DataHandle handle, float* values, int offset, int count);
void XPLMRegisterFlightLoopCallback(Plugin::XPlane::FlightLoopFunction function, float interval, void* reference);
void XPLMUnregisterFlightLoopCallback(Plugin::XPlane::FlightLoopFunction function, void* reference);
}
