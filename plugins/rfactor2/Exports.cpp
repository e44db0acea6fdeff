// The entry points that rFactor 2 looks up in the plug-in library: plain C names, cdecl.

#include "plugins/rfactor2/rFactor2Plugin.h"

using Plugin::RFactor2::PluginObject;
using Plugin::RFactor2::rFactor2Plugin;

extern "C" {

__declspec(dllexport) const char* __cdecl GetPluginName() {
    return "rFactor2 Morva Plugin";
}

// An internals plug-in.
__declspec(dllexport) int __cdecl GetPluginType() {
    return 3;
}

__declspec(dllexport) int __cdecl GetPluginVersion() {
    return 6;
}

// The host sees the plug-in-object part, one pointer past the vtable pointer.
__declspec(dllexport) PluginObject* __cdecl CreatePluginObject() {
    try {
        return static_cast<PluginObject*>(new rFactor2Plugin);
    } catch (...) {
        return nullptr;
    }
}

__declspec(dllexport) void __cdecl DestroyPluginObject(PluginObject* object) {
    delete static_cast<rFactor2Plugin*>(object);
}
}
