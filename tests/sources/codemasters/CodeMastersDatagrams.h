#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/matrix/GPVector3.h"
#include "tests/sources/udp/Datagram.h"

// Datagrams of the Codemasters games, written at the byte offsets of their published UDP
// formats.
namespace codemasterstest {

// The lever arm of the Codemasters sources.
inline core::matrix::GPVector3 carLever() {
    return core::matrix::GPVector3(0.0f, 0.9f, 0.45f);
}

using Vec = testsupport::Vec3;

// One pose of the car in world axes (y up). The default is level, driving along +z, with
// the lateral axis along -x, so that up is +y.
struct Pose {
    float time = 0.0f;
    Vec position{0, 0, 0};
    Vec velocity{0, 0, 0};
    Vec lateral{-1, 0, 0};
    Vec forward{0, 0, 1};
    float speed = 0.0f;       // legacy packet only
    float engineRate = 0.0f;  // legacy packet only: rpm / 10

    // Turned about the world's vertical axis by yaw radians (right-handed about +y).
    Pose& yawed(float yaw) {
        lateral = {-std::cos(yaw), 0.0f, std::sin(yaw)};
        forward = {std::sin(yaw), 0.0f, std::cos(yaw)};
        return *this;
    }
};

inline void putVec(testsupport::Datagram& d, std::size_t offset, const Vec& v) {
    d.f32(offset, v.x).f32(offset + 4, v.y).f32(offset + 8, v.z);
}

// The legacy packet: 38 floats (152 bytes), 264 with the extra data.
inline testsupport::Datagram legacyDatagram(const Pose& p, std::size_t size = 264) {
    testsupport::Datagram d(264);
    d.f32(0, p.time);
    putVec(d, 16, p.position);
    d.f32(28, p.speed);
    putVec(d, 32, p.velocity);
    putVec(d, 44, p.lateral);
    putVec(d, 56, p.forward);
    d.f32(148, p.engineRate);
    d.bytes.resize(size);
    return d;
}

// Header offsets of the F1 motion packets.
struct MotionHeader {
    std::size_t size, packetId, sessionTime, playerCar, firstCar;
    std::uint16_t format;
};
const MotionHeader f1_2021{1464, 5, 14, 22, 24, 2021};
const MotionHeader f1_2023{1349, 6, 15, 27, 29, 2023};

inline void putDirection(testsupport::Datagram& d, std::size_t offset, const Vec& v) {
    d.i16(offset, static_cast<std::int16_t>(std::lround(v.x * 32767.0f)));
    d.i16(offset + 2, static_cast<std::int16_t>(std::lround(v.y * 32767.0f)));
    d.i16(offset + 4, static_cast<std::int16_t>(std::lround(v.z * 32767.0f)));
}

inline void putCar(testsupport::Datagram& d, const MotionHeader& h, std::size_t car, const Pose& p) {
    const std::size_t entry = h.firstCar + 60 * car;
    putVec(d, entry, p.position);
    putVec(d, entry + 12, p.velocity);
    putDirection(d, entry + 24, p.forward);
    putDirection(d, entry + 30, p.lateral);  // the right direction
}

// A motion packet whose player car (index player) has pose p; every other car has a
// pose far away, so that reading the wrong entry shows.
inline testsupport::Datagram motionDatagram(const MotionHeader& h, const Pose& p, std::uint8_t player = 3,
                                            std::size_t size = 0) {
    testsupport::Datagram d(size ? size : h.size);
    d.u16(0, h.format);
    d.u8(h.packetId, 0);
    d.f32(h.sessionTime, p.time);
    d.u8(h.playerCar, player);
    Pose other;
    other.position = {5000, 100, -5000};
    other.velocity = {-80, 30, 60};
    other.yawed(2.0f);
    for (std::size_t car = 0; car < 22; ++car)
        if (h.firstCar + 60 * car + 36 <= d.size())
            putCar(d, h, car, car == player ? p : other);
    return d;
}

}  // namespace codemasterstest
