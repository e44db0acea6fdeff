#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/sources/udp/Datagram.h"

// The pages of the Assetto Corsa games, written at the offsets of their published shared
// memory layout (4-byte packing). Physics: int packetId, float gas, brake, fuel, int gear,
// int rpms, float steerAngle, speedKmh, velocity[3] (offset 32), accG[3], then nine arrays
// of four floats (wheelSlip ... suspensionTravel), drs, tc, and heading, pitch, roll
// (offsets 208, 212, 216). Graphics: int packetId, then the status (offset 4; 2 is live).
namespace actest {

constexpr std::int32_t statusOff = 0;
constexpr std::int32_t statusReplay = 1;
constexpr std::int32_t statusLive = 2;
constexpr std::int32_t statusPause = 3;

using Vec = testsupport::Vec3;

struct Physics {
    std::int32_t packetId = 0;
    Vec velocity;
    Vec accG;  // the game's own, not read by the source
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
};

// A physics page of the given size (the game's view is a whole number of pages).
inline testsupport::Datagram physicsPage(const Physics& p, std::size_t size = 4096) {
    testsupport::Datagram d(size < 220 ? 220 : size);
    d.u32(0, static_cast<std::uint32_t>(p.packetId));
    d.f32(32, p.velocity.x).f32(36, p.velocity.y).f32(40, p.velocity.z);
    d.f32(44, p.accG.x).f32(48, p.accG.y).f32(52, p.accG.z);
    d.f32(208, p.heading).f32(212, p.pitch).f32(216, p.roll);
    d.bytes.resize(size);
    return d;
}

inline testsupport::Datagram graphicsPage(std::int32_t status, std::int32_t packetId = 1, std::size_t size = 4096) {
    testsupport::Datagram d(size);
    d.u32(0, static_cast<std::uint32_t>(packetId));
    d.u32(4, static_cast<std::uint32_t>(status));
    return d;
}

}  // namespace actest
