#pragma once

#include "core/matrix/GPVector3.h"

namespace Source::Condor {

// What one telemetry datagram of the glider simulator says. A key the datagram lacks
// leaves its field 0.
struct alignas(16) CondorRecord {
    core::matrix::GPVector3 acceleration;  // m/s², x negated
    core::matrix::GPVector3 velocity;      // m/s, x negated
    core::matrix::GPVector3 rotationRate;  // pitch, roll and yaw rates, rad/s
    double time = 0.0;                     // hours
    float airspeed = 0.0f;
    float altitude = 0.0f;
    float yaw = 0.0f;  // radians
    float pitch = 0.0f;
    float bank = 0.0f;
    float quaternion[4] = {};  // x, y, z, w; only compared
};

}  // namespace Source::Condor
