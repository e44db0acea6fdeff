#pragma once

#include "plugins/rfactorfamily/HostTelemetryLayout.h"

namespace Plugin::KartRacingPro {

// Where Kart Racing Pro's kart data (the block of RunTelemetry) keeps the record's values:
// floats. The host gives no time step; the kart's angles at 96 are not used.
inline constexpr RFactorFamily::HostTelemetryLayout hostLayout{
    RFactorFamily::HostTelemetryLayout::Number::Float,
    RFactorFamily::HostTelemetryLayout::noTimeStep,
    24,            // position
    36,            // velocity, world axes
    48,            // acceleration
    {60, 72, 84},  // orientation rows
    108,           // yaw, pitch and roll velocity, degrees per second
};
static_assert(hostLayout.extent() == 120);

}  // namespace Plugin::KartRacingPro
