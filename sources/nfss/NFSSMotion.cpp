#include "sources/nfss/NFSSMotion.h"

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/interface/HoldRequest.h"

namespace Source::NFSS {

using core::matrix::allFinite;
using core::matrix::GPVector3;
using namespace Source::ProcessMemory;

namespace {

// A jump of the car further than this is a reset of the race: the forces are held.
constexpr float jumpDistance = 10.0f;
constexpr float jumpHoldSeconds = 3.0f;

bool usable(const NFSSCarBlocks& b) {
    return allFinite(&b.timeStamp, 1) && allFinite(b.position, 3) && allFinite(b.velocity, 3) &&
           allFinite(b.acceleration, 3) && allFinite(b.angularVelocity, 3) && allFinite(b.orientation, 4);
}

}  // namespace

NFSSMotion::NFSSMotion(const GPVector3& handlingLever) : lever(handlingLever) {}

void NFSSMotion::reset() {
    history.reset();
}

void NFSSMotion::update(const NFSSCarBlocks& blocks, SourceOutput& output) {
    beginOutput(output);
    if (!usable(blocks)) {
        return;
    }
    CarState next;
    next.timeStamp = blocks.timeStamp;
    next.position = vectorOf(blocks.position);
    next.velocity = vectorOf(blocks.velocity);
    const float* a = blocks.acceleration;
    next.acceleration = GPVector3(-a[0], -a[2], a[1]);
    const float* w = blocks.angularVelocity;
    next.rotation = GPVector3(w[0], w[2], -w[1]);
    const float* q = blocks.orientation;
    next.up = GPVector3(2.0f * (q[0] * q[3] + q[1] * q[2]), 2.0f * (q[2] * q[3] - q[0] * q[1]),
                        2.0f * (q[1] * q[1] + q[3] * q[3]) - 1.0f);
    // A moving car whose record has not changed: the game has not moved on.
    if (history.haveSample && !isZero(history.current.velocity) &&
        samePosition(history.current.position, next.position)) {
        return;
    }
    if (!history.take(next) || history.previous.timeStamp >= history.current.timeStamp) {
        return;
    }
    const CarState& current = history.current;
    const CarState& previous = history.previous;

    const float d = distance(current.position, previous.position);
    const GPVector3 trajectory = current.acceleration * -perG;
    GPVector3 handling;
    const float s = previous.velocity.length();
    if (s > 1.0f) {
        const float dt = d / s;
        const GPVector3 delta = previous.rotation - current.rotation;
        handling = GPVector3(delta.x / dt, delta.y / dt, delta.z / dt).cross(lever) * perG;
    }
    const GPVector3 attitude = current.up + GPVector3(0.0f, 0.0f, 1.0f);
    if (!isFinite(trajectory) || !isFinite(handling) || !isFinite(attitude)) {
        return;
    }
    beginValidOutput(output);
    if (d > jumpDistance) {
        requestHold(output, jumpHoldSeconds);
    }
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = attitude;
    output.fx.setZero();
}

}  // namespace Source::NFSS
