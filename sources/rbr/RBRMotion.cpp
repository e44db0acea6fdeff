#include "sources/rbr/RBRMotion.h"

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/interface/HoldRequest.h"

namespace Source::RBR {

using core::matrix::allFinite;
using core::matrix::GPVector3;
using namespace Source::ProcessMemory;

namespace {

// A jump of the car further than this is a reset of the stage: the forces are held.
constexpr float jumpDistance = 10.0f;
constexpr float jumpHoldSeconds = 3.0f;

bool usable(const RBRCarBlocks& b) {
    return allFinite(b.position, 3) && allFinite(b.velocity, 3) && allFinite(b.acceleration, 3) &&
           allFinite(b.orientation, 9) && allFinite(b.angularVelocity, 3);
}

// The orientation matrix times v as a column vector.
GPVector3 rotate(const GPVector3 (&rows)[3], const GPVector3& v) {
    return GPVector3(rows[0].dot(v), rows[1].dot(v), rows[2].dot(v));
}

}  // namespace

RBRMotion::RBRMotion(const GPVector3& handlingLever) : lever(handlingLever) {}

void RBRMotion::reset() {
    history.reset();
}

void RBRMotion::update(const RBRCarBlocks& blocks, SourceOutput& output) {
    beginOutput(output);
    if (!usable(blocks)) {
        return;
    }
    CarState next;
    next.position = vectorOf(blocks.position);
    next.velocity = vectorOf(blocks.velocity);
    next.acceleration = vectorOf(blocks.acceleration);
    next.angularVelocity = vectorOf(blocks.angularVelocity);
    for (int r = 0; r < 3; ++r) {
        next.rows[r] = vectorOf(blocks.orientation + 3 * r);
    }
    // A moving car whose record has not changed: the game has not moved on.
    if (history.haveSample && !isZero(history.current.velocity) &&
        samePosition(history.current.position, next.position)) {
        return;
    }
    if (!history.take(next)) {
        return;
    }
    const CarState& current = history.current;
    const CarState& previous = history.previous;

    const float d = distance(current.position, previous.position);
    const GPVector3 a = rotate(current.rows, current.acceleration);
    const GPVector3 trajectory = GPVector3(a.x, a.y, -a.z) * perG;
    GPVector3 handling;
    const float s = previous.velocity.length();
    if (s > 1.0f) {
        const float dt = d / s;
        const GPVector3 delta = rotate(current.rows, previous.angularVelocity - current.angularVelocity);
        const GPVector3 q(-delta.x / dt, -delta.y / dt, delta.z / dt);
        handling = q.cross(lever) * perG;
    }
    if (!isFinite(trajectory) || !isFinite(handling)) {
        return;
    }
    beginValidOutput(output);
    if (d > jumpDistance) {
        requestHold(output, jumpHoldSeconds);
    }
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = GPVector3(current.rows[0].z, current.rows[1].z, 1.0f - current.rows[2].z);
    output.fx.setZero();
}

}  // namespace Source::RBR
