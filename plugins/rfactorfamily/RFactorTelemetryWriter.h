#pragma once

#include <cstddef>

#include "core/records/RFactorTelemetry.h"
#include "plugins/rfactorfamily/HostTelemetryLayout.h"

namespace Plugin::RFactorFamily {

// The record of the rFactor 2, rFactor and Kart Racing Pro plug-ins as it is composed
// between two publications: a reset at every session or run notification, and one update
// per telemetry call of the host, taken from the host's block by the host's layout.
class RFactorTelemetryWriter {
public:
    RFactorTelemetryWriter();

    // All zero, with an identity orientation.
    void reset();
    // The counter raised by one and every other field taken from the host's block, which
    // holds at least layout.extent() bytes. The layout must carry the time step.
    void update(const HostTelemetryLayout& layout, const unsigned char* block);
    // The same for a host that gives no time step: dt is the measured one.
    void update(const HostTelemetryLayout& layout, const unsigned char* block, float dt);

    const RFactorTelemetry& record() const { return current; }

private:
    void takeValues(const HostTelemetryLayout& layout, const unsigned char* block);

    RFactorTelemetry current;
};

}  // namespace Plugin::RFactorFamily
