#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

namespace pcarstest {

// What a Project CARS view holds for the source, in the game's own units.
struct PCarsState {
    std::uint32_t version = 9;
    std::uint32_t gameState = 2;  // playing
    std::int32_t viewedParticipant = 0;
    std::int32_t participants = 1;
    float position[3] = {0, 0, 0};  // of the viewed participant
    float speed = 20.0f;
    float rpm = 5000.0f;
    float orientation[3] = {0, 0, 0};
    float angularVelocity[3] = {0, 0, 0};
    float localAcceleration[3] = {0, 0, 0};
};

// The shared memory of layout version 5 or 9, written at the published offsets. The two
// layouts differ from the speed on by four bytes.
inline testsupport::Datagram pcarsView(const PCarsState& s, std::size_t size = 8192) {
    testsupport::Datagram v(size);
    v.u32(0, s.version).u32(8, s.gameState).i32(20, s.viewedParticipant).i32(24, s.participants);
    const bool v9 = s.version == 9;
    const std::size_t shift = v9 ? 4 : 0;
    if (s.viewedParticipant >= 0 && s.viewedParticipant < 64) {
        const std::size_t at = 96 + 100 * static_cast<std::size_t>(s.viewedParticipant);
        for (int i = 0; i < 3; ++i)
            v.f32(at + 4 * i, s.position[i]);
    }
    if (size < 6964 + shift)
        return v;
    v.f32(6844 + shift, s.speed).f32(6848 + shift, s.rpm);
    for (int i = 0; i < 3; ++i) {
        v.f32(6904 + shift + 4 * i, s.orientation[i]);
        v.f32(6940 + shift + 4 * i, s.angularVelocity[i]);
        v.f32(6952 + shift + 4 * i, s.localAcceleration[i]);
    }
    return v;
}

}  // namespace pcarstest
