#pragma once

#include <cstddef>

#include "tests/sources/udp/Datagram.h"

namespace rrretest {

// What the RaceRoom view holds for the source.
struct RRREState {
    double angularAcceleration[3] = {0, 0, 0};  // rad/s²
    float activity = 1.0f;                      // 0 or -1: no data
    float orientation[3] = {0, 0, 0};           // a, b, c
    float localAcceleration[3] = {0, 0, 0};
};

// The "$R3E" shared memory, written at the published offsets.
inline testsupport::Datagram rrreView(const RRREState& s, std::size_t size = 4096) {
    testsupport::Datagram v(size);
    for (int i = 0; i < 3; ++i)
        v.f64(216 + 8 * i, s.angularAcceleration[i]);
    v.f32(1340, s.activity);
    for (int i = 0; i < 3; ++i) {
        v.f32(1372 + 4 * i, s.orientation[i]);
        v.f32(1384 + 4 * i, s.localAcceleration[i]);
    }
    return v;
}

}  // namespace rrretest
