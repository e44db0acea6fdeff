#include "plugins/rfactor2/rFactor2Plugin.h"

#include "core/log/Log.h"
#include "core/records/Publications.h"
#include "plugins/rfactor2/RFactor2HostLayout.h"

namespace Plugin::RFactor2 {

// Every slot catches what it might throw: nothing may unwind into the host.

rFactor2Plugin::rFactor2Plugin() : publisher(Publications::RFactor) {}

void* rFactor2Plugin::deletingDestructor(unsigned int flags) {
    if (flags & 1u) {
        delete this;
    } else {
        this->~rFactor2Plugin();
    }
    return this;
}

void rFactor2Plugin::Startup(std::int32_t) {
    try {
        publisher.start("rFactor2Plugin::Startup");
    } catch (...) {
        publisher.stop();
    }
}

void rFactor2Plugin::Shutdown() {
    try {
        publisher.stop();
    } catch (...) {
    }
}

void rFactor2Plugin::StartSession() {
    try {
        publisher.reset();
    } catch (...) {
    }
}

void rFactor2Plugin::EndSession() {
    try {
        publisher.reset();
    } catch (...) {
    }
}

std::int32_t rFactor2Plugin::WantsTelemetryUpdates() {
    return 1;
}

void rFactor2Plugin::UpdateTelemetry(const TelemetryInfo& info) {
    try {
        publisher.update(hostLayout, reinterpret_cast<const unsigned char*>(&info));
    } catch (...) {
    }
}

void rFactor2Plugin::Error(const char* message) {
    try {
        MORVA_LOG_WARNING("rFactor2Plugin::Error", "Error: " << (message != nullptr ? message : ""));
    } catch (...) {
    }
}

}  // namespace Plugin::RFactor2
