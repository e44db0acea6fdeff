#pragma once

#include "core/matrix/GPVector3.h"
#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/SourceOutput.h"

namespace Source {

// The row vector u times the rotation part of m (rows 0 to 2): u * m for a rotation whose
// last row and column are those of the identity.
inline core::matrix::GPVector3 rotateRow(const core::matrix::GPVector3& u, const core::matrix::Matrix4& m) {
    return m.rows[0] * u.x + m.rows[1] * u.y + m.rows[2] * u.z;
}

// The tilt part of gravity for a vehicle rotation q: (0, 0, 1) minus q's third row, zero
// when the vehicle is level.
inline core::matrix::GPVector3 tiltOf(const core::matrix::Matrix4& q) {
    return core::matrix::GPVector3(-q.rows[2].x, -q.rows[2].y, 1.0f - q.rows[2].z);
}

// rz * rx * ry with the three rotation matrices of the given angles (radians).
inline core::matrix::Matrix4 rotationZXY(float z, float x, float y) {
    core::matrix::Matrix4 rz;
    core::matrix::Matrix4 rx;
    core::matrix::Matrix4 ry;
    rz.setRotationZ(z);
    rx.setRotationX(x);
    ry.setRotationY(y);
    return rz * rx * ry;
}

inline bool hasFiniteVectors(const SourceOutput& output) {
    return isFinite(output.trajectory) && isFinite(output.handling) && isFinite(output.attitude) && isFinite(output.fx);
}

// Hands a record computed from finite telemetry to the dispatcher's output. Arithmetic on
// extreme values can still overflow: such a record must not reach the seat, so the tick
// becomes one without new data (the output keeps its vectors) and keeps its hold requests.
// Returns whether the record was taken.
inline bool commitOutput(const SourceOutput& computed, SourceOutput& output) {
    if (hasFiniteVectors(computed)) {
        output = computed;
        return true;
    }
    output.valid = false;
    output.hold = computed.hold;
    output.holdTime = computed.holdTime;
    return false;
}

}  // namespace Source
