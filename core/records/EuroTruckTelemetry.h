#pragma once

#include <cstddef>
#include <cstdint>

// The SCS telemetry plug-in's record in its shared memory, read by the Euro Truck source.
// Little-endian, no gaps. Values are kept in the units the game delivers them in: angular
// values and orientations in turns.
#pragma pack(push, 1)
struct EuroTruckTelemetry {
    struct Vector {
        float x;
        float y;
        float z;
    };
    // The orientation part of a placement channel; its position is not kept.
    struct Orientation {
        float heading;
        float pitch;
        float roll;
    };

    std::int32_t counter;              // frame-start events since the library was loaded
    float dt;                          // seconds between this frame's and the previous frame's paused-simulation time
    Vector linearAcceleration;         // "truck.local.acceleration.linear"
    Vector linearVelocity;             // "truck.local.velocity.linear"
    Vector angularVelocity;            // "truck.local.velocity.angular"
    Vector angularAcceleration;        // "truck.local.acceleration.angular"
    Vector cabinAngularAcceleration;   // "truck.cabin.acceleration.angular"
    Orientation placementOrientation;  // "truck.world.placement"
    Orientation cabinOrientation;      // "truck.cabin.offset"
    float rpmLimit;                    // attribute "rpm.limit" of the "truck" configuration
    float rpm;                         // "truck.engine.rpm"
};
#pragma pack(pop)

static_assert(sizeof(EuroTruckTelemetry) == 100, "EuroTruckTelemetry is a 100-byte shared record");
static_assert(offsetof(EuroTruckTelemetry, counter) == 0);
static_assert(offsetof(EuroTruckTelemetry, dt) == 4);
static_assert(offsetof(EuroTruckTelemetry, linearAcceleration) == 8);
static_assert(offsetof(EuroTruckTelemetry, linearVelocity) == 20);
static_assert(offsetof(EuroTruckTelemetry, angularVelocity) == 32);
static_assert(offsetof(EuroTruckTelemetry, angularAcceleration) == 44);
static_assert(offsetof(EuroTruckTelemetry, cabinAngularAcceleration) == 56);
static_assert(offsetof(EuroTruckTelemetry, placementOrientation) == 68);
static_assert(offsetof(EuroTruckTelemetry, cabinOrientation) == 80);
static_assert(offsetof(EuroTruckTelemetry, rpmLimit) == 92);
static_assert(offsetof(EuroTruckTelemetry, rpm) == 96);
