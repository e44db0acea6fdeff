#pragma once

// The wire format between the main program and MorvaFS2020Bridge64: one command on the
// channel "FS2020Bridge64" + "1", one reply on "FS2020Bridge64" + "2", each beginning with
// the command code. Little-endian; the same layout in the 32-bit main program and the 64-bit
// bridge. Every record starts zeroed.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A command: the code, then 4 bytes that the bridge does not read.
struct FS2020BridgeCommand {
    enum Code : std::int32_t {
        CONNECT_FS2020 = 0,
        DISCONNECT_FS2020 = 1,
        READ_FS_TELEMETRY = 2,
    };

    std::int32_t code = 0;
    std::uint8_t reserved[4] = {};
};

// The reply to CONNECT_FS2020 (status 1: the SimConnect connection was opened and set up)
// and to DISCONNECT_FS2020 (status not set).
struct FS2020BridgeReply {
    std::int32_t code = 0;
    std::uint8_t status = 0;
    std::uint8_t reserved[3] = {};
};

// SimConnect data definition 0 as the simulator delivers it: 132 bytes of datums packed
// without gaps, then 4 bytes that stay zero.
struct FS2020Telemetry {
    static constexpr std::size_t dataBytes = 132;

    double worldVelocity[3] = {};         // "STRUCT WORLDVELOCITY", feet per second
    double worldAcceleration[3] = {};     // "STRUCT WORLD ACCELERATION", feet per second squared
    double bodyRotationVelocity[3] = {};  // "STRUCT BODY ROTATION VELOCITY", radians per second
    float pitch = 0.0f;                   // radians
    float bank = 0.0f;                    // radians
    float heading = 0.0f;                 // true, radians
    float totalWeight = 0.0f;             // pounds
    float trueAirspeed = 0.0f;            // knots
    float groundSpeed = 0.0f;             // surface-relative, feet per second
    float enginePercent[4] = {};          // percent of maximum rpm, engines 1 to 4
    std::int32_t onGround = 0;            // 1 on the ground
    std::int32_t surfaceType = 0;
    float wind[3] = {};  // knots; not used
    std::uint8_t zero[4] = {};
};

struct FS2020TelemetryReply {
    std::int32_t code = 0;
    std::uint8_t connected = 0;  // the fields below carry meaning only when this is 1
    std::uint8_t running = 0;
    std::uint8_t paused = 0;
    std::uint8_t quit = 0;
    std::uint8_t newData = 0;  // telemetry arrived since the previous READ_FS_TELEMETRY
    std::uint8_t reserved[7] = {};
    FS2020Telemetry telemetry;
};

#pragma pack(pop)

static_assert(sizeof(FS2020BridgeCommand) == 8, "FS2020 bridge command");
static_assert(sizeof(FS2020BridgeReply) == 8 && offsetof(FS2020BridgeReply, status) == 4, "FS2020 bridge reply");

static_assert(sizeof(FS2020Telemetry) == 136, "FS2020 telemetry block");
static_assert(offsetof(FS2020Telemetry, worldAcceleration) == 24 &&
                  offsetof(FS2020Telemetry, bodyRotationVelocity) == 48,
              "FS2020 telemetry block");
static_assert(offsetof(FS2020Telemetry, pitch) == 72 && offsetof(FS2020Telemetry, totalWeight) == 84 &&
                  offsetof(FS2020Telemetry, groundSpeed) == 92 && offsetof(FS2020Telemetry, enginePercent) == 96,
              "FS2020 telemetry block");
static_assert(offsetof(FS2020Telemetry, onGround) == 112 && offsetof(FS2020Telemetry, surfaceType) == 116 &&
                  offsetof(FS2020Telemetry, wind) == 120,
              "FS2020 telemetry block");
static_assert(offsetof(FS2020Telemetry, zero) == FS2020Telemetry::dataBytes, "FS2020 telemetry block");

static_assert(sizeof(FS2020TelemetryReply) == 152, "READ_FS_TELEMETRY reply");
static_assert(offsetof(FS2020TelemetryReply, connected) == 4 && offsetof(FS2020TelemetryReply, newData) == 8 &&
                  offsetof(FS2020TelemetryReply, telemetry) == 16,
              "READ_FS_TELEMETRY reply");
