#include "sources/codemasters/VehicleFrame.h"

#include <cmath>

namespace Source::CodeMasters {

using core::matrix::GPVector3;

VehicleFrame::VehicleFrame(const GPVector3& lateral, const GPVector3& forward)
    : lateralAxis(lateral.x, lateral.y, lateral.z),
      forwardAxis(forward.x, forward.y, forward.z),
      upAxis(lateralAxis.cross(forwardAxis)),
      matrix(GPVector3(lateralAxis.x, forwardAxis.x, upAxis.x, 0.0f),
             GPVector3(lateralAxis.y, forwardAxis.y, upAxis.y, 0.0f),
             GPVector3(lateralAxis.z, forwardAxis.z, upAxis.z, 0.0f), GPVector3(0.0f, 0.0f, 0.0f, 1.0f)) {}

bool VehicleFrame::isUsable() const {
    return std::isfinite(matrix.determinant());
}

GPVector3 VehicleFrame::toVehicle(const GPVector3& world) const {
    return matrix.transformPoint(world);
}

GPVector3 VehicleFrame::attitude() const {
    return GPVector3(-lateralAxis.y, -forwardAxis.y, 1.0f - upAxis.y);
}

GPVector3 VehicleFrame::worldRotationRateSince(const VehicleFrame& previous, float dt) const {
    const GPVector3 sum = previous.lateralAxis.cross(lateralAxis) + previous.forwardAxis.cross(forwardAxis) +
                          previous.upAxis.cross(upAxis);
    return sum * (0.5f / dt);
}

void RotationRates::push(const GPVector3& rate) {
    if (hasRotationRate) {
        previous = current;
        hasPreviousRotationRate = true;
    }
    current = rate;
    hasRotationRate = true;
}

void RotationRates::clear() {
    current.setZero();
    previous.setZero();
    hasRotationRate = false;
    hasPreviousRotationRate = false;
}

GPVector3 divide(const GPVector3& v, float d) {
    return GPVector3(v.x / d, v.y / d, v.z / d, v.w / d);
}

}  // namespace Source::CodeMasters
