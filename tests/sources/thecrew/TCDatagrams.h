#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

// The Crew's motion datagrams (68 bytes, little-endian): u32 time stamp in hundredths of a
// second, angular velocity (3 floats), orientation angles (3 floats), 12 unused bytes,
// velocity (3 floats), 16 unused bytes.
namespace tctest {

using Vec = testsupport::Vec3;

struct Motion {
    std::uint32_t stamp = 0;
    Vec angularVelocity;
    Vec angles;
    Vec velocity;
};

// size: the datagram's length; a shorter one is cut after size bytes.
inline testsupport::Datagram datagram(const Motion& m, std::size_t size = 68) {
    testsupport::Datagram d(68);
    d.u32(0, m.stamp);
    d.vec3(4, m.angularVelocity);
    d.vec3(16, m.angles);
    d.vec3(40, m.velocity);
    d.bytes.resize(size);
    return d;
}

}  // namespace tctest
