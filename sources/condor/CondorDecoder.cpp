#include "sources/condor/CondorDecoder.h"

#include <cfloat>

#include "core/matrix/Matrix4.h"
#include "sources/condor/CondorDatagram.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::Condor {

using core::matrix::GPVector3;

namespace {

bool sameQuaternion(const CondorRecord& a, const CondorRecord& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.quaternion[i] != b.quaternion[i])
            return false;
    }
    return true;
}

}  // namespace

CondorDecoder::CondorDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool CondorDecoder::accept(const std::uint8_t* data, std::size_t size) {
    CondorRecord record;
    if (!parseCondorDatagram(data, size, record))
        return false;
    records.push(record);
    return true;
}

void CondorDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const CondorRecord& c = records.current;
    const CondorRecord& p = records.previous;
    effects.update(500.0f, c.airspeed, 25.0f, 0, c.airspeed - c.velocity.length(), 4.0f);
    // A repeated quaternion means that the simulator repeated its state.
    if (c.airspeed < 1.0f || !records.hasCurrentRecord || !records.hasPreviousRecord || p.time >= c.time ||
        sameQuaternion(c, p))
        return;

    SourceOutput next;
    beginValidOutput(next);
    if ((c.velocity - p.velocity).lengthSquared() > 25.0f)
        requestHold(next, 1.0f);
    const core::matrix::Matrix4 q = rotationZXY(c.yaw, -c.pitch, c.bank);
    // The tilt of gravity rides in trajectory.
    next.trajectory = rotateRow(c.acceleration * -metresPerSecondSquaredToG, q) + tiltOf(q);
    next.attitude.setZero();
    // Two far-apart times can make more seconds than a float holds.
    const double seconds = (c.time - p.time) * 3600.0;
    const float dt = seconds < static_cast<double>(FLT_MAX) ? static_cast<float>(seconds) : FLT_MAX;
    next.handling = ((p.rotationRate - c.rotationRate) / dt).cross(handlingLever) * metresPerSecondSquaredToG;
    next.fx = effects.getFX();
    commitOutput(next, output);
}

void CondorDecoder::computeWithoutDatagram(SourceOutput& output) {
    beginOutput(output);
    effects.refresh();
}

void CondorDecoder::reset() {
    records.clear();
}

}  // namespace Source::Condor
