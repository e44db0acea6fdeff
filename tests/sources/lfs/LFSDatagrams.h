#pragma once

#include <cstdint>

#include "core/matrix/GPVector3.h"
#include "tests/sources/udp/Datagram.h"

namespace lfstest {

// What one OutSim datagram says, written at the format's offsets.
struct Motion {
    std::uint32_t time = 1000;  // ms
    core::matrix::GPVector3 angularVelocity;
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    core::matrix::GPVector3 acceleration;
    core::matrix::GPVector3 velocity;
    std::int32_t position[3] = {};
};

inline testsupport::Datagram outSim(const Motion& m) {
    testsupport::Datagram d(68);
    d.u32(0, m.time);
    for (int i = 0; i < 3; ++i) {
        d.f32(4 + 4 * i, m.angularVelocity[i]);
        d.f32(28 + 4 * i, m.acceleration[i]);
        d.f32(40 + 4 * i, m.velocity[i]);
        d.u32(52 + 4 * i, static_cast<std::uint32_t>(m.position[i]));
    }
    d.f32(16, m.heading).f32(20, m.pitch).f32(24, m.roll);
    return d;
}

}  // namespace lfstest
