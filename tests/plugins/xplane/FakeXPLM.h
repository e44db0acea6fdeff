#pragma once

// Control entry points of the test stand-in for the simulator's XPLM_64.dll, called by the
// test host program. The simulator-side entry points are those the plug-in imports.

extern "C" {
__declspec(dllexport) void FakeXPLM_setFloat(const char* name, float value);
__declspec(dllexport) void FakeXPLM_setInt(const char* name, int value);
__declspec(dllexport) void FakeXPLM_setArray(const char* name, const float* values, int count);
// Calls the registered flight-loop callback as the simulator would; false when none is
// registered. result receives what the callback returned.
__declspec(dllexport) int FakeXPLM_runFlightLoop(float elapsed, float* result);
// The interval given at registration, and how many datarefs were looked up so far.
__declspec(dllexport) float FakeXPLM_registeredInterval();
__declspec(dllexport) int FakeXPLM_lookupCount();
}
