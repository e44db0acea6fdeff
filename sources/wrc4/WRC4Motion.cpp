#include "sources/wrc4/WRC4Motion.h"

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/interface/HoldRequest.h"

namespace Source::WRC4 {

using core::matrix::allFinite;
using core::matrix::GPVector3;
using core::matrix::Matrix4;
using namespace Source::ProcessMemory;

namespace {

constexpr float filterFrequency = 25.0f;
// A jump of the car further than this restarts the warm-up and holds the forces.
constexpr float jumpDistance = 10.0f;
constexpr float jumpHoldSeconds = 8.0f;

GPVector3 positionOf(const Matrix4& r) {
    return GPVector3(r.rows[3].x, r.rows[3].y, r.rows[3].z);
}

// The transpose of r whose position has been replaced by zero.
Matrix4 transposedWithoutPosition(const Matrix4& r) {
    Matrix4 t;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            t.set(i, j, j == 3 && i < 3 ? 0.0f : r.get(j, i));
        }
    }
    return t;
}

}  // namespace

WRC4Motion::WRC4Motion(const GPVector3& handlingLever) : lever(handlingLever) {
    designLowPass(accelerationFilter, filterFrequency);
    designLowPass(rotationFilter, filterFrequency);
}

void WRC4Motion::reset() {
    history.reset();
    velocityValid = false;
    previousVelocityValid = false;
    rateValid = false;
    previousRateValid = false;
    accelerationFilter.reset();
    rotationFilter.reset();
}

void WRC4Motion::update(const WRC4CarBlocks& blocks, SourceOutput& output) {
    beginOutput(output);
    if (!allFinite(&blocks.timeStamp, 1) || !allFinite(blocks.matrix, 16)) {
        return;
    }
    if (history.haveSample && blocks.timeStamp == history.current.timeStamp) {
        return;
    }
    CarState next;
    next.r = matrixOf(blocks.matrix);
    next.timeStamp = blocks.timeStamp;
    if (!history.take(next)) {
        return;
    }
    const CarState& current = history.current;
    const CarState& previous = history.previous;
    const float dt = current.timeStamp - previous.timeStamp;
    if (dt <= 0.0f) {
        return;
    }

    const GPVector3 position = positionOf(current.r);
    const GPVector3 previousPosition = positionOf(previous.r);
    previousVelocity = velocity;
    previousVelocityValid = velocityValid;
    velocity = (position - previousPosition) / dt;
    velocityValid = true;
    const float d = distance(position, previousPosition);

    const Matrix4 t = transposedWithoutPosition(current.r);
    Matrix4 change = current.r - previous.r;
    for (int i = 0; i < 3; ++i) {
        change.rows[i] = change.rows[i] / dt;
    }
    change.rows[3].setZero();
    const Matrix4 w = change * t;
    previousAngularVelocity = angularVelocity;
    previousRateValid = rateValid;
    angularVelocity = GPVector3(w.get(2, 1), w.get(0, 2), w.get(1, 0));
    rateValid = true;
    if (!previousVelocityValid || !previousRateValid) {
        return;
    }

    const bool jumped = d > jumpDistance;
    if (jumped) {
        reset();
    }
    const float step = -1.0f / dt;
    GPVector3 y;
    GPVector3 z;
    if (!stepFilter(accelerationFilter, t.transformPoint(velocity - previousVelocity) * step, y) ||
        !stepFilter(rotationFilter, (angularVelocity - previousAngularVelocity) * step, z)) {
        return;
    }
    const GPVector3 g = t.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    const GPVector3 trajectory = GPVector3(-y.x, y.z, y.y) * perG;
    const GPVector3 handling = GPVector3(z.x, -z.z, -z.y).cross(lever) * perG;
    const GPVector3 attitude(-g.x, g.z, g.y + 1.0f);
    if (!isFinite(trajectory) || !isFinite(handling) || !isFinite(attitude)) {
        return;
    }
    beginValidOutput(output);
    if (jumped) {
        requestHold(output, jumpHoldSeconds);
    }
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = attitude;
}

}  // namespace Source::WRC4
