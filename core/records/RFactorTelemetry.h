#pragma once

#include <cstddef>
#include <cstdint>

// The record that the rFactor 2, rFactor and Kart Racing Pro plug-ins publish and the
// rFactor and Kart Racing Pro sources read. Little-endian 32-bit fields, no padding.
#pragma pack(push, 1)
struct RFactorTelemetry {
    std::int32_t counter;  // updates since the last reset; 0 right after a reset
    float dt;              // seconds since the previous update
    float position[3];     // world position, metres
    // rFactor plug-ins: vehicle axes; Kart Racing Pro: world axes.
    float velocity[3];
    float acceleration[3];  // vehicle axes
    float orientation[9];   // row by row: x row, y row, z row
    // rFactor plug-ins: rotation rate in vehicle axes, rad/s; Kart Racing Pro: yaw, pitch
    // and roll velocity, degrees per second.
    float rotation[3];
};
#pragma pack(pop)

static_assert(sizeof(RFactorTelemetry) == 92, "RFactorTelemetry is a 92-byte shared record");
static_assert(offsetof(RFactorTelemetry, counter) == 0);
static_assert(offsetof(RFactorTelemetry, dt) == 4);
static_assert(offsetof(RFactorTelemetry, position) == 8);
static_assert(offsetof(RFactorTelemetry, velocity) == 20);
static_assert(offsetof(RFactorTelemetry, acceleration) == 32);
static_assert(offsetof(RFactorTelemetry, orientation) == 44);
static_assert(offsetof(RFactorTelemetry, rotation) == 80);
