#pragma once

#include <cstddef>

// The published offsets of the plug-ins' records, written out here from their layouts
// rather than taken from the record types, so that the tests check the types against them.
namespace recordtest {

namespace eurotruck {
enum : std::size_t {
    counterAt = 0,
    dtAt = 4,
    linearAccelerationAt = 8,
    linearVelocityAt = 20,
    angularVelocityAt = 32,
    angularAccelerationAt = 44,
    cabinAngularAccelerationAt = 56,
    placementAt = 68,  // heading, pitch, roll
    placementPitchAt = 72,
    placementRollAt = 76,
    cabinAt = 80,
    cabinPitchAt = 84,
    cabinRollAt = 88,
    rpmLimitAt = 92,
    rpmAt = 96,
};
}  // namespace eurotruck

namespace aerofly {
enum : std::size_t {
    dtAt = 0,
    pitchAt = 4,
    bankAt = 8,
    velocityAt = 12,
    angularVelocityAt = 24,
    engineLevelAt = 36,
    valueDifferenceAt = 40,
    suspendFlagAt = 44,
    aircraftNameAt = 48,
    reservedAt = 80,
    groundFlagAt = 112,
    counterAt = 116,
};
}  // namespace aerofly

}  // namespace recordtest
