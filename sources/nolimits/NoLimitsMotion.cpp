#include "sources/nolimits/NoLimitsMotion.h"

#include <cmath>

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/interface/HoldRequest.h"

namespace Source::NoLimits {

using core::matrix::GPVector3;
using core::matrix::isFinite;
using core::matrix::Matrix4;
using namespace Source::ProcessMemory;

namespace {

constexpr float speedFilterFrequency = 25.0f;
constexpr float determinantTolerance = 0.001f;
// A move of more than this share of the speed between two samples is a reset of the ride.
constexpr float allowedMovePerSpeed = 0.1f;
constexpr float jumpDistance = 3.0f;
constexpr float jumpHoldSeconds = 3.0f;
// The ground rumble is that of a heavy vehicle on a hard surface.
constexpr float rumbleMass = 20000.0f;
constexpr std::int32_t rumbleSurface = 2;

// The attitude's axes.
const Matrix4 attitudeAxes(GPVector3(1.0f, 0.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 1.0f, 0.0f),
                           GPVector3(0.0f, -1.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 0.0f, 1.0f));
// The G vector's axes of each version.
const Matrix4 noLimits1Axes(GPVector3(0.0f, 0.0f, -1.0f, 0.0f), GPVector3(1.0f, 0.0f, 0.0f, 0.0f),
                            GPVector3(0.0f, -1.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 0.0f, 1.0f));
const Matrix4 noLimits2Axes(GPVector3(1.0f, 0.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, -1.0f, 0.0f),
                            GPVector3(0.0f, -1.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 0.0f, 1.0f));

GPVector3 positionOf(const NoLimitsSample& sample) {
    const GPVector3& row = sample.pose.rows[3];
    return GPVector3(row.x, row.y, row.z);
}

}  // namespace

NoLimitsMotion::NoLimitsMotion() {
    designLowPass(speedFilter, speedFilterFrequency);
}

void NoLimitsMotion::reset() {
    history.reset();
}

void NoLimitsMotion::update(const NoLimitsSample& sample, NoLimitsVersion version, SourceOutput& output) {
    beginOutput(output);
    const float determinant = sample.pose.determinant();
    if (!isFinite(sample.pose) || !isFinite(sample.gForce) || !isFinite(sample.speed) ||
        !(std::fabs(determinant - 1.0f) <= determinantTolerance)) {
        return;
    }
    // A moving car whose position has not changed: a read faster than the simulator.
    if (history.haveSample && history.current.speed != 0.0f &&
        samePosition(positionOf(sample), positionOf(history.current))) {
        return;
    }
    if (!history.take(sample)) {
        return;
    }
    const NoLimitsSample& current = history.current;
    const NoLimitsSample& previous = history.previous;
    const float d = distance(positionOf(current), positionOf(previous));
    const float s = std::fabs(current.speed);
    if (d > allowedMovePerSpeed * s) {
        return;
    }

    Matrix4 rotation = current.pose;
    rotation.rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
    rotation.invert();
    const Matrix4 k = rotation * attitudeAxes;
    const Matrix4& axes = version == NoLimitsVersion::NoLimits1 ? noLimits1Axes : noLimits2Axes;
    const GPVector3 a = axes.transformPoint(current.gForce);
    const GPVector3 g = k.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    const GPVector3 trajectory(a.x - g.x, a.y - g.y, a.z - g.z);
    const GPVector3 attitude(g.x, g.y, g.z + 1.0f);
    if (!isFinite(trajectory) || !isFinite(attitude)) {
        return;
    }
    float filteredSpeed = 0.0f;
    if (!stepFilter(speedFilter, s, filteredSpeed)) {
        return;
    }
    effects.update(rumbleMass, filteredSpeed, 0.0f, rumbleSurface, 0.0f, 1.0f);

    beginValidOutput(output);
    if (d > jumpDistance) {
        requestHold(output, jumpHoldSeconds);
    }
    output.fx = finiteOrZero(effects.getFX());
    output.handling.setZero();
    output.trajectory = trajectory;
    output.attitude = attitude;
}

}  // namespace Source::NoLimits
