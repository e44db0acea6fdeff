#pragma once

#include <cstddef>
#include <cstdint>

// The X-Plane plug-in's telemetry record: written into its shared memory once per frame
// and sent, byte for byte, as the UDP datagram that the X-Plane source reads.
// Little-endian; the natural layout has no padding, as the checks below make sure.
struct XPlaneTelemetry {
    std::int32_t counter;  // flight-loop calls with a non-zero elapsed time
    float elapsed;         // seconds since the previous call
    float truePsi;         // radians
    float trueTheta;
    float truePhi;
    float localAx;  // m/s², X-Plane's local world axes
    float localAy;
    float localAz;
    float pDot;  // rad/s²
    float qDot;
    float rDot;
    std::int32_t numEngines;
    float engineThrottle[8];
    float engineN1[8];
    float totalMass;
    float trueAirspeed;
    float groundSpeed;
    float windSpeed;  // m/s
    std::uint8_t onGround;
    std::uint8_t paused;
    std::uint8_t reserved[2];
};

static_assert(sizeof(XPlaneTelemetry) == 132, "XPlaneTelemetry is a 132-byte wire record");
static_assert(offsetof(XPlaneTelemetry, elapsed) == 4);
static_assert(offsetof(XPlaneTelemetry, localAx) == 20);
static_assert(offsetof(XPlaneTelemetry, numEngines) == 44);
static_assert(offsetof(XPlaneTelemetry, engineThrottle) == 48);
static_assert(offsetof(XPlaneTelemetry, engineN1) == 80);
static_assert(offsetof(XPlaneTelemetry, totalMass) == 112);
static_assert(offsetof(XPlaneTelemetry, trueAirspeed) == 116);
static_assert(offsetof(XPlaneTelemetry, windSpeed) == 124);
static_assert(offsetof(XPlaneTelemetry, onGround) == 128);
static_assert(offsetof(XPlaneTelemetry, paused) == 129);
