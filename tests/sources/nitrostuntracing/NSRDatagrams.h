#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

// Nitro Stunt Racing's motion datagrams (108 bytes, little-endian): a four-byte packet
// stamp, 12 unused bytes, rotation rates (3 floats), 4 unused bytes, two tilt angles,
// acceleration, velocity and position (3 floats each), 32 unused bytes.
namespace nsrtest {

using Vec = testsupport::Vec3;

struct Motion {
    std::uint32_t stamp = 0;
    Vec rates;
    float tilt1 = 0.0f;
    float tilt2 = 0.0f;
    Vec acceleration;
    Vec velocity;
    Vec position;
};

// size: the datagram's length; a shorter one is cut after size bytes.
inline testsupport::Datagram datagram(const Motion& m, std::size_t size = 108) {
    testsupport::Datagram d(108);
    d.u32(0, m.stamp);
    d.vec3(16, m.rates);
    d.f32(32, m.tilt1).f32(36, m.tilt2);
    d.vec3(40, m.acceleration);
    d.vec3(52, m.velocity);
    d.vec3(64, m.position);
    d.bytes.resize(size);
    return d;
}

}  // namespace nsrtest
