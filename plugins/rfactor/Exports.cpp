// The entry points that rFactor looks up in the plug-in library: plain C names, cdecl.

#include "plugins/rfactor/rFactorPluginInfo.h"

using Plugin::RFactor::PluginObjectInfo;
using Plugin::RFactor::rFactorPluginInfo;

extern "C" {

__declspec(dllexport) const char* __cdecl GetPluginName() {
    return "rFactor Morva Plugin";
}

__declspec(dllexport) unsigned int __cdecl GetPluginVersion() {
    return 3;
}

__declspec(dllexport) unsigned int __cdecl GetPluginObjectCount() {
    return 1;
}

__declspec(dllexport) PluginObjectInfo* __cdecl GetPluginObjectInfo(const unsigned int index) {
    return index == 0 ? &rFactorPluginInfo::instance() : nullptr;
}
}
