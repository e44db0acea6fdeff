#pragma once

#include "plugins/rfactorfamily/HostTelemetryLayout.h"

namespace Plugin::RFactor2 {

// Where rFactor 2's telemetry structure (the argument of UpdateTelemetry) keeps the
// record's values: doubles, packed on four bytes.
inline constexpr RFactorFamily::HostTelemetryLayout hostLayout{
    RFactorFamily::HostTelemetryLayout::Number::Double,
    4,                // delta time
    160,              // position
    184,              // local velocity
    208,              // local acceleration
    {232, 256, 280},  // orientation rows
    304,              // local rotation
};
static_assert(hostLayout.extent() == 328);

}  // namespace Plugin::RFactor2
