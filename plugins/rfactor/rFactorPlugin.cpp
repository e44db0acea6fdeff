#include "plugins/rfactor/rFactorPlugin.h"

#include "core/records/Publications.h"
#include "plugins/rfactor/RFactorHostLayout.h"
#include "plugins/rfactor/rFactorPluginInfo.h"

namespace Plugin::RFactor {

// Every slot catches what it might throw: nothing may unwind into the host.

rFactorPlugin::rFactorPlugin() : publisher(Publications::RFactor) {}

void* rFactorPlugin::deletingDestructor(unsigned int flags) {
    if (flags & 1u) {
        delete this;
    } else {
        this->~rFactorPlugin();
    }
    return this;
}

PluginObjectInfo* rFactorPlugin::GetInfo() {
    return &rFactorPluginInfo::instance();
}

void rFactorPlugin::Startup() {
    try {
        publisher.start("rFactorPlugin::Startup");
    } catch (...) {
        publisher.stop();
    }
}

void rFactorPlugin::Shutdown() {
    try {
        publisher.stop();
    } catch (...) {
    }
}

bool rFactorPlugin::WantsTelemetryUpdates() {
    return true;
}

void rFactorPlugin::StartSession() {
    resetTelemetry();
}

void rFactorPlugin::EndSession() {
    resetTelemetry();
}

void rFactorPlugin::UpdateTelemetry(const ExtendedTelemetryInfo& info) {
    try {
        publisher.update(hostLayout, reinterpret_cast<const unsigned char*>(&info));
    } catch (...) {
    }
}

void rFactorPlugin::resetTelemetry() {
    try {
        publisher.reset();
    } catch (...) {
    }
}

}  // namespace Plugin::RFactor
