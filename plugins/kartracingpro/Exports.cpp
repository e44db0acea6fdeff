// The functions that Kart Racing Pro looks up in the plug-in library: plain C names, cdecl.
// None lets an exception through to the host.

#include "plugins/kartracingpro/KartRacingProPlugin.h"

using Plugin::KartRacingPro::KartRacingProPlugin;

namespace {

void resetTelemetry() {
    try {
        KartRacingProPlugin::instance().reset();
    } catch (...) {
    }
}

}  // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl GetModID() {
    return "krp";
}

__declspec(dllexport) int __cdecl GetModDataVersion() {
    return 6;
}

__declspec(dllexport) int __cdecl GetInterfaceVersion() {
    return 9;
}

__declspec(dllexport) int __cdecl Startup(char*) {
    try {
        return KartRacingProPlugin::instance().startup();
    } catch (...) {
        return -1;
    }
}

__declspec(dllexport) void __cdecl Shutdown() {
    try {
        KartRacingProPlugin::instance().shutdown();
    } catch (...) {
    }
}

__declspec(dllexport) void __cdecl EventInit(void*, int) {
    resetTelemetry();
}

__declspec(dllexport) void __cdecl RunInit(void*, int) {
    resetTelemetry();
}

__declspec(dllexport) void __cdecl RunDeinit() {
    resetTelemetry();
}

__declspec(dllexport) void __cdecl RunStart() {
    resetTelemetry();
}

__declspec(dllexport) void __cdecl RunStop() {
    resetTelemetry();
}

__declspec(dllexport) void __cdecl RunLap(void*, int) {}

__declspec(dllexport) void __cdecl RunSplit(void*, int) {}

__declspec(dllexport) void __cdecl RunTelemetry(void* data, int size, float, float) {
    try {
        KartRacingProPlugin::instance().runTelemetry(data, size);
    } catch (...) {
    }
}
}
