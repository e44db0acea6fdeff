#pragma once

#include <cstddef>

#include "tests/sources/udp/Datagram.h"

// Packets of BeamNG.drive's MotionSim protocol, written at the offsets of its published
// layout: the four tag bytes "BNG1", then seven groups of three little-endian floats in this
// order: position, velocity, acceleration, up vector, angles (roll, pitch, yaw), angular
// rates and angular accelerations (88 bytes).
namespace beamngtest {

using Vec = testsupport::Vec3;

struct Motion {
    Vec position;
    Vec velocity;
    Vec acceleration;
    Vec upVector{0.0f, 0.0f, 1.0f};
    float roll = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float rollRate = 0.0f;
    float pitchRate = 0.0f;
    float yawRate = 0.0f;
    Vec angularAcceleration;
};

// size: the datagram's length; bytes past 88 are zero.
inline testsupport::Datagram packet(const Motion& m, std::size_t size = 88) {
    testsupport::Datagram d(size < 88 ? 88 : size);
    d.u8(0, 'B').u8(1, 'N').u8(2, 'G').u8(3, '1');
    d.vec3(4, m.position);
    d.vec3(16, m.velocity);
    d.vec3(28, m.acceleration);
    d.vec3(40, m.upVector);
    d.f32(52, m.roll).f32(56, m.pitch).f32(60, m.yaw);
    d.f32(64, m.rollRate).f32(68, m.pitchRate).f32(72, m.yawRate);
    d.vec3(76, m.angularAcceleration);
    d.bytes.resize(size);
    return d;
}

}  // namespace beamngtest
