// The entry points that the simulator looks up in the plug-in library. None lets an
// exception through to the simulator.

#include "core/log/Log.h"
#include "plugins/xplane/XPlanePlugin.h"

using Plugin::XPlane::XPlanePlugin;

extern "C" {

__declspec(dllexport) int XPluginStart(char* name, char* signature, char* description) {
    try {
        return XPlanePlugin::instance().start(name, signature, description) ? 1 : 0;
    } catch (...) {
        MORVA_LOG_WARNING("XPluginStart", "Error: start-up failed");
        return 0;
    }
}

__declspec(dllexport) void XPluginStop() {
    try {
        XPlanePlugin::instance().stop();
    } catch (...) {
    }
}

__declspec(dllexport) int XPluginEnable() {
    try {
        XPlanePlugin::instance().enable();
    } catch (...) {
    }
    return 1;
}

__declspec(dllexport) void XPluginDisable() {
    try {
        XPlanePlugin::instance().disable();
    } catch (...) {
    }
}

__declspec(dllexport) void XPluginReceiveMessage(int, int, void*) {}
}
