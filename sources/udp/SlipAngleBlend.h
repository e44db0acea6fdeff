#pragma once

#include "core/matrix/GPVector3.h"

namespace Source {

// Blends the finished lateral acceleration x (in G) towards the slip angle of the vehicle
// velocity v (vehicle axes, m/s) once the vehicle moves faster than 10 m/s; returns the
// new x. Shared by the car sources whose games report no lateral grip of their own.
float blendSlipAngle(float x, const core::matrix::GPVector3& velocity);

}  // namespace Source
