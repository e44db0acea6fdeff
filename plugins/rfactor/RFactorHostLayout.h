#pragma once

#include "plugins/rfactorfamily/HostTelemetryLayout.h"

namespace Plugin::RFactor {

// Where rFactor's extended telemetry structure (the argument of the second UpdateTelemetry)
// keeps the record's values: floats.
inline constexpr RFactorFamily::HostTelemetryLayout hostLayout{
    RFactorFamily::HostTelemetryLayout::Number::Float,
    0,                // delta time
    140,              // position
    152,              // local velocity
    164,              // local acceleration
    {176, 188, 200},  // orientation rows
    212,              // local rotation
};
static_assert(hostLayout.extent() == 224);

}  // namespace Plugin::RFactor
