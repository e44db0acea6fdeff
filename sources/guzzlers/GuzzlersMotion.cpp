#include "sources/guzzlers/GuzzlersMotion.h"

#include <cmath>

#include "core/matrix/Finite.h"
#include "sources/processexplorer/MemoryValues.h"
#include "sources/interface/HoldRequest.h"

namespace Source::Guzzlers {

using core::matrix::GPVector3;
using core::matrix::Matrix4;
using namespace Source::ProcessMemory;

namespace {

constexpr float maxTimeGap = 0.05f;
constexpr std::uint32_t positionSamples = 35;
constexpr float positionJump = 5.0f;
constexpr std::uint32_t angleSamples = 17;
constexpr float angleJump = 3.15f;
// How far the determinant of a rotation may stray from 1.
constexpr float determinantTolerance = 0.001f;
constexpr float gimbalLimit = 0.998f;
constexpr float quarterTurn = 1.570795f;

// Swaps the second and third axes.
const Matrix4 axes(GPVector3(1.0f, 0.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 1.0f, 0.0f),
                   GPVector3(0.0f, 1.0f, 0.0f, 0.0f), GPVector3(0.0f, 0.0f, 0.0f, 1.0f));

float asinOf(float v) {
    return static_cast<float>(std::asin(static_cast<double>(v)));
}

float atan2Of(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// The filters' hold rule: a time gap holds for 1 s, a jump for 2 s.
void holdFor(std::int32_t state, SourceOutput& output) {
    if (state == core::filter::TrajectoryDerivativeFilter<GPVector3>::timeGap) {
        requestHold(output, 1.0f);
    } else if (state == core::filter::TrajectoryDerivativeFilter<GPVector3>::jump) {
        requestHold(output, 2.0f);
    }
}

}  // namespace

GuzzlersMotion::GuzzlersMotion(const GPVector3& handlingLever) : lever(handlingLever) {
    positionFilter.init(positionSamples, GPVector3(), maxTimeGap, positionJump);
    angleFilter.init(angleSamples, GPVector3(), maxTimeGap, angleJump);
}

void GuzzlersMotion::reset() {
    history.reset();
}

GPVector3 GuzzlersMotion::eulerAngles(const Matrix4& m) {
    // With the permutation P of rows e1, -e0, e2, B = P M Pt has B[1][0] = -m[0][1],
    // B[0][2] = m[1][2], B[2][2] = m[2][2], B[1][2] = -m[0][2], B[1][1] = m[0][0],
    // B[2][0] = m[2][1], B[0][0] = m[1][1]; the angles (t0, t2, t1) P are (-t2, t0, t1).
    const float b = -m.get(0, 1);
    float t0 = 0.0f;
    float t1 = quarterTurn;
    float t2 = 0.0f;
    if (b > gimbalLimit || b < -gimbalLimit) {
        t2 = atan2Of(m.get(1, 2), m.get(2, 2));
    } else {
        t0 = asinOf(b);
        t1 = atan2Of(m.get(0, 2), m.get(0, 0));
        t2 = atan2Of(-m.get(2, 1), m.get(1, 1));
    }
    return GPVector3(-t2, t0, t1);
}

void GuzzlersMotion::update(const GuzzlersCarBlocks& blocks, double now, SourceOutput& output) {
    beginOutput(output);
    const Matrix4 r = matrixOf(blocks.matrix);
    const float determinant = r.determinant();
    if (!isFinite(r) || !(std::fabs(determinant - 1.0f) <= determinantTolerance)) {
        return;
    }
    const GPVector3 position(r.rows[3].x, r.rows[3].y, r.rows[3].z);
    if (history.haveSample) {
        const Matrix4& current = history.current.r;
        if (history.current.time == now ||
            samePosition(GPVector3(current.rows[3].x, current.rows[3].y, current.rows[3].z), position)) {
            return;
        }
    }
    Sample next;
    next.r = r;
    next.time = now;
    if (!history.take(next)) {
        return;
    }

    Matrix4 rotation = r;
    rotation.rows[3] = GPVector3(0.0f, 0.0f, 0.0f, 1.0f);
    rotation.invert();
    const Matrix4 k = rotation * axes;

    SourceOutput holds;
    positionFilter.applyFilter(now, position);
    holdFor(positionFilter.getState(), holds);
    const GPVector3 trajectory = k.transformPoint(positionFilter.getAcceleration() * -perG);
    angleFilter.applyFilter(now, unwrapper.update(eulerAngles(r)));
    holdFor(angleFilter.getState(), holds);
    const GPVector3 handling = angleFilter.getAcceleration().cross(lever) * -perG;
    const GPVector3 g = k.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    const GPVector3 attitude = g + GPVector3(0.0f, 0.0f, 1.0f);
    if (!isFinite(trajectory) || !isFinite(handling) || !isFinite(attitude)) {
        return;
    }
    beginValidOutput(output);
    output.hold = holds.hold;
    output.holdTime = holds.holdTime;
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = attitude;
    output.fx.setZero();
}

}  // namespace Source::Guzzlers
