#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

namespace falcontest {

// What Falcon BMS's flight data holds for the source, in the simulator's units.
struct FalconState {
    float position[3] = {0, 0, 0};       // feet
    float velocity[3] = {100.0f, 0, 0};  // feet/s
    float pitch = 0.0f, roll = 0.0f, yaw = 0.0f;
    float indicatedAirspeed = 59.0f;  // knots
    float trueAirspeed = 100.0f;      // feet/s
    float rpm = 80.0f;                // percent
    std::uint32_t lightBits = 0;      // 0x10: on the ground
};

// The flight data at the published offsets.
inline testsupport::Datagram falconView(const FalconState& s, std::size_t size = 4096) {
    testsupport::Datagram v(size);
    for (int i = 0; i < 3; ++i) {
        v.f32(4 * i, s.position[i]);
        v.f32(12 + 4 * i, s.velocity[i]);
    }
    v.f32(36, s.pitch).f32(40, s.roll).f32(44, s.yaw);
    v.f32(52, s.indicatedAirspeed).f32(56, s.trueAirspeed).f32(84, s.rpm).u32(108, s.lightBits);
    return v;
}

}  // namespace falcontest
