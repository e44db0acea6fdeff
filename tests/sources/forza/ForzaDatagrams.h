#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

// Datagrams of the Forza games' "Data Out" feature, written at the offsets of the published
// "Sled" format (232 bytes; the "Dash" format and the Horizon games' packets begin with it):
// s32 IsRaceOn, u32 TimestampMS, f32 EngineMaxRpm, EngineIdleRpm, CurrentEngineRpm, then
// acceleration, velocity and angular velocity (x, y, z each, in the car's local axes) and
// yaw, pitch, roll; the suspension, tyre and wheel fields that follow are left zero here.
namespace forzatest {

using Vec = testsupport::Vec3;

struct Sled {
    std::int32_t isRaceOn = 1;
    std::uint32_t timestampMs = 0;
    float engineMaxRpm = 8000.0f;
    float engineIdleRpm = 800.0f;
    float currentEngineRpm = 3000.0f;
    Vec acceleration;
    Vec velocity;
    Vec angularVelocity;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
};

// size: the datagram's length (232 for "Sled", 311 for "Dash").
inline testsupport::Datagram sled(const Sled& s, std::size_t size = 232) {
    testsupport::Datagram d(size < 68 ? 68 : size);
    d.u32(0, static_cast<std::uint32_t>(s.isRaceOn));
    d.u32(4, s.timestampMs);
    d.f32(8, s.engineMaxRpm).f32(12, s.engineIdleRpm).f32(16, s.currentEngineRpm);
    d.vec3(20, s.acceleration);
    d.vec3(32, s.velocity);
    d.vec3(44, s.angularVelocity);
    d.f32(56, s.yaw).f32(60, s.pitch).f32(64, s.roll);
    d.bytes.resize(size);
    return d;
}

}  // namespace forzatest
