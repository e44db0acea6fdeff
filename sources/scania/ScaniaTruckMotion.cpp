#include "sources/scania/ScaniaTruckMotion.h"

#include <algorithm>
#include <cmath>

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/scania/ScaniaGravity.h"
#include "sources/interface/HoldRequest.h"

namespace Source::ScaniaTruck {

using core::matrix::allFinite;
using core::matrix::finiteOrZero;
using core::matrix::GPVector3;
using core::matrix::isFinite;
using core::matrix::Matrix4;
using namespace Source::ProcessMemory;

namespace {

constexpr float filterFrequency = 10.0f;
// A jump of the truck further than this restarts the sampling and holds the forces.
constexpr float jumpDistance = 10.0f;
constexpr float jumpHoldSeconds = 8.0f;
constexpr float maxRpm = 2000.0f;

bool usable(const ScaniaTruckBlocks& b) {
    return allFinite(b.matrix, 15) && allFinite(b.velocity, 3) && allFinite(b.acceleration, 3) &&
           allFinite(b.angularVelocity, 3) && isFinite(b.rpm);
}

}  // namespace

ScaniaTruckMotion::ScaniaTruckMotion(const GPVector3& handlingLever) : lever(handlingLever) {
    designLowPass(trajectoryFilter, filterFrequency);
    designLowPass(handlingFilter, filterFrequency);
}

void ScaniaTruckMotion::reset() {
    history.reset();
    trajectoryFilter.reset();
    handlingFilter.reset();
}

void ScaniaTruckMotion::update(const ScaniaTruckBlocks& blocks, SourceOutput& output) {
    beginOutput(output);
    if (!usable(blocks)) {
        return;
    }
    TruckState next;
    const float* r = blocks.matrix;
    next.n = Matrix4(GPVector3(r[0], r[1], r[2], r[3]), GPVector3(r[4], r[5], r[6], r[7]),
                     GPVector3(r[8], r[9], r[10], r[11]), GPVector3(0.0f, 0.0f, 0.0f, 1.0f));
    next.position = vectorOf(r + 12);
    next.velocity = vectorOf(blocks.velocity);
    next.acceleration = vectorOf(blocks.acceleration);
    next.angularVelocity = vectorOf(blocks.angularVelocity);
    next.rpm = blocks.rpm;

    if (history.haveSample && samePosition(history.current.position, next.position)) {
        return;
    }
    // The game paused, or the truck not simulated: the last output again, effects running.
    if (isZero(next.acceleration) || next.acceleration.y < 2.0f || isZero(next.velocity) ||
        isZero(next.angularVelocity)) {
        truck.refresh();
        output = lastOutput;
        // Only the tick that asked for a hold holds.
        output.hold = false;
        output.holdTime = 0.0f;
        output.fx = finiteOrZero(truck.getFX());
        return;
    }
    if (!history.take(next)) {
        return;
    }
    const TruckState& current = history.current;
    const TruckState& previous = history.previous;

    const float d = distance(current.position, previous.position);
    const float s = previous.velocity.length();
    const float dt = s >= 0.1f ? d / s : 0.0f;
    const Matrix4& n = current.n;
    const GPVector3 axis(n.rows[0].y, n.rows[1].y, n.rows[2].y);
    if (axis.cross(current.acceleration).length() <= 1.0f && s > 1.0f) {
        ScaniaGravity::learn(current.acceleration.length());
    }
    const bool jumped = d > jumpDistance;
    if (jumped) {
        reset();
    }

    const float g = ScaniaGravity::value();
    GPVector3 a = current.acceleration;
    a.y = g == ScaniaGravity::initial ? 0.0f : a.y - g;
    GPVector3 y;
    if (!stepFilter(trajectoryFilter, n.transformPoint(a) / g, y)) {
        return;
    }
    GPVector3 trajectory(-y.x, y.z, -y.y);
    if (s != 0.0f) {
        const float root = static_cast<float>(std::sqrt(static_cast<double>(s / 5.0f)));
        trajectory *= std::min(1.0f, 1.0f / root);
    }
    GPVector3 handling;
    if (s > 1.0f && dt != 0.0f) {
        const GPVector3 alpha = (previous.angularVelocity - current.angularVelocity) / dt;
        GPVector3 z;
        if (!stepFilter(handlingFilter, n.transformPoint(alpha), z)) {
            return;
        }
        handling = GPVector3(z.x, -z.z, z.y).cross(lever) * perG;
    }
    const GPVector3 u = n.transformPoint(GPVector3(0.0f, 1.0f, 0.0f));
    const GPVector3 attitude(-u.x, u.z, 1.0f - u.y);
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
    lastOutput = output;
    truck.update(s, current.rpm, maxRpm);
    output.fx = finiteOrZero(truck.getFX());
}

}  // namespace Source::ScaniaTruck
