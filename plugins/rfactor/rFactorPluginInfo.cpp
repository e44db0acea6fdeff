#include "plugins/rfactor/rFactorPluginInfo.h"

#include "plugins/rfactor/rFactorPlugin.h"

namespace Plugin::RFactor {

rFactorPluginInfo& rFactorPluginInfo::instance() {
    static rFactorPluginInfo info;
    return info;
}

// The object is static: destroying it through the host's call would free what was never
// allocated.
void* rFactorPluginInfo::deletingDestructor(unsigned int) {
    return this;
}

const char* rFactorPluginInfo::GetName() const {
    return "rFactor Morva Plugin";
}

const char* rFactorPluginInfo::GetFullName() const {
    return "rFactor Morva Plugin";
}

const char* rFactorPluginInfo::GetDesc() const {
    return "Telemetry Plugin for Pelto Systems Morva";
}

// An internals plug-in.
unsigned int rFactorPluginInfo::GetType() const {
    return 9;
}

const char* rFactorPluginInfo::GetSubType() const {
    return "Morva";
}

unsigned int rFactorPluginInfo::GetVersion() const {
    return 3;
}

void* rFactorPluginInfo::Create() const {
    try {
        return new rFactorPlugin;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Plugin::RFactor
