#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

// The Crew's motion datagrams (68 bytes, little-endian): u32 time stamp in hundredths of a
// second, angular velocity (3 floats), orientation angles (3 floats), 12 unused bytes,
// velocity (3 floats), 16 unused bytes.
namespace tctest {

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Motion {
    std::uint32_t stamp = 0;
    Vec angularVelocity;
    Vec angles;
    Vec velocity;
};

inline void putVec(testsupport::Datagram& d, std::size_t offset, const Vec& v) {
    d.f32(offset, v.x).f32(offset + 4, v.y).f32(offset + 8, v.z);
}

// size: the datagram's length; a shorter one is cut after size bytes.
inline testsupport::Datagram datagram(const Motion& m, std::size_t size = 68) {
    testsupport::Datagram d(68);
    d.u32(0, m.stamp);
    putVec(d, 4, m.angularVelocity);
    putVec(d, 16, m.angles);
    putVec(d, 40, m.velocity);
    d.bytes.resize(size);
    return d;
}

}  // namespace tctest
