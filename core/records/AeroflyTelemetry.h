#pragma once

#include <cstddef>
#include <cstdint>

// The Aerofly FS 2 plug-in's record in its shared memory, read by the Aerofly source. It is
// composed from one update's messages and published whole. Little-endian; a field whose
// message did not come in the update is 0.
#pragma pack(push, 1)
struct AeroflyTelemetry {
    struct Vector {
        float x;
        float y;
        float z;
    };
    static constexpr std::size_t aircraftNameSize = 32;

    float dt;     // the update's delta time, seconds
    float pitch;  // radians
    float bank;
    Vector velocity;  // body axes, m/s
    Vector angularVelocity;
    float engineLevel;
    float valueDifference;                // |b - a| of two host values; 0 unless both came
    float suspendFlag;                    // 1 when the simulation is suspended
    char aircraftName[aircraftNameSize];  // zero-terminated
    std::uint8_t reserved[32];            // always zero
    float groundFlag;                     // 1 when on the ground
    std::int32_t counter;                 // updates received before this one since the library was loaded
};
#pragma pack(pop)

static_assert(sizeof(AeroflyTelemetry) == 120, "AeroflyTelemetry is a 120-byte shared record");
static_assert(offsetof(AeroflyTelemetry, dt) == 0);
static_assert(offsetof(AeroflyTelemetry, pitch) == 4);
static_assert(offsetof(AeroflyTelemetry, bank) == 8);
static_assert(offsetof(AeroflyTelemetry, velocity) == 12);
static_assert(offsetof(AeroflyTelemetry, angularVelocity) == 24);
static_assert(offsetof(AeroflyTelemetry, engineLevel) == 36);
static_assert(offsetof(AeroflyTelemetry, valueDifference) == 40);
static_assert(offsetof(AeroflyTelemetry, suspendFlag) == 44);
static_assert(offsetof(AeroflyTelemetry, aircraftName) == 48);
static_assert(offsetof(AeroflyTelemetry, reserved) == 80);
static_assert(offsetof(AeroflyTelemetry, groundFlag) == 112);
static_assert(offsetof(AeroflyTelemetry, counter) == 116);
