#include "sources/gamememory/VehicleMaths.h"

#include <cmath>

#include "sources/udp/MotionMaths.h"

namespace Source::GameMemory {

using core::matrix::GPVector3;
using core::matrix::Matrix4;

bool isFinite(const SourceOutput& output) {
    return hasFiniteVectors(output) && std::isfinite(output.holdTime);
}

Matrix4 rotationZXY(float z, float x, float y) {
    Matrix4 rz, rx, ry;
    rz.setRotationZ(z);
    rx.setRotationX(x);
    ry.setRotationY(y);
    return rz * rx * ry;
}

Matrix4 rotationZYX(float z, float y, float x) {
    Matrix4 rz, ry, rx;
    rz.setRotationZ(z);
    ry.setRotationY(y);
    rx.setRotationX(x);
    return rz * ry * rx;
}

GPVector3 gravity(const Matrix4& orientation) {
    const GPVector3 g = orientation.transformPoint(GPVector3(0.0f, 0.0f, -1.0f));
    return GPVector3(g.x, g.y, g.z);
}

GPVector3 tilt(const GPVector3& g) {
    return GPVector3(g.x, g.y, g.z + 1.0f);
}

}  // namespace Source::GameMemory
