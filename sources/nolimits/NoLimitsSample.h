#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"

namespace Source::NoLimits {

// One reading of the rider's car, from NoLimits 1's memory or a NoLimits 2 telemetry reply.
struct alignas(16) NoLimitsSample : public core::matrix::AlignedObject {
    core::matrix::GPVector3 gForce;  // gx, gy, gz in the simulator's axes
    // Rows 0 to 2 the car's axes, the first three floats of row 3 its position.
    core::matrix::Matrix4 pose;
    float speed = 0.0f;  // signed; its magnitude is used
};

}  // namespace Source::NoLimits
