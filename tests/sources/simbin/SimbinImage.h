#pragma once

#include <cstddef>

#include "tests/sources/udp/Datagram.h"

namespace simbintest {

// What the older Simbin games' record holds for the sources.
struct SimbinState {
    float activity = 1.0f;  // 0 or -1: no data
    float speed = 20.0f;
    float position[3] = {0, 0, 0};
    float orientation[3] = {0, 0, 0};  // o0, o1, o2
    float localAcceleration[3] = {0, 0, 0};
};

// The record at the published offsets; the same for "$gtr2$", "$gtlegends$" and "$Race$".
inline testsupport::Datagram simbinView(const SimbinState& s, std::size_t size = 4096) {
    testsupport::Datagram v(size);
    v.f32(24, s.activity).f32(56, s.speed);
    for (int i = 0; i < 3; ++i) {
        v.f32(144 + 4 * i, s.position[i]);
        v.f32(156 + 4 * i, s.orientation[i]);
        v.f32(168 + 4 * i, s.localAcceleration[i]);
    }
    return v;
}

}  // namespace simbintest
