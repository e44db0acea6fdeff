#include "sources/xplane/XPlaneTelemetryDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::XPlane {

namespace {

constexpr float toG = metresPerSecondSquaredToG;
constexpr const char* location = "Source::XPlane::XPlaneSourceDevice2::getOutput";

float sinf64(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}
float cosf64(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Every field that reaches the output; the throttles and the wind do not.
bool usedValuesFinite(const XPlaneTelemetry& r) {
    using core::matrix::GPVector3;
    if (!std::isfinite(r.elapsed) || !isFinite(GPVector3(r.truePsi, r.trueTheta, r.truePhi)) ||
        !isFinite(GPVector3(r.localAx, r.localAy, r.localAz)) || !isFinite(GPVector3(r.pDot, r.qDot, r.rDot)) ||
        !isFinite(GPVector3(r.totalMass, r.trueAirspeed, r.groundSpeed))) {
        return false;
    }
    const int engines = std::clamp(r.numEngines, 0, 8);
    return core::matrix::allFinite(r.engineN1, static_cast<std::size_t>(engines));
}

}  // namespace

XPlaneTelemetryDecoder::XPlaneTelemetryDecoder(const core::matrix::GPVector3& lever) : lever(lever) {}

void XPlaneTelemetryDecoder::reset() {
    paused = true;
    hasCurrent = false;
    hasPrevious = false;
    hasNewest = false;
    recordCorrupt = false;
}

void XPlaneTelemetryDecoder::receive(const unsigned char* data, std::size_t length, double now) {
    if (length == 0 || length > recordSize) {
        return;
    }
    // A short datagram carries only its own bytes: the fields it does not reach read 0.
    XPlaneTelemetry record{};
    std::memcpy(&record, data, length);
    // Not taken at all: neither this tick's data, nor a pause, nor a sign of life.
    if (!usedValuesFinite(record)) {
        noteCorrupt();
        return;
    }
    recordCorrupt = false;
    newest = record;
    hasNewest = true;
    paused = newest.paused != 0;
    lastDatagramTime = now;
}

void XPlaneTelemetryDecoder::produce(Source::SourceOutput& output, double now) {
    beginOutput(output);
    const bool arrived = hasNewest;
    hasNewest = false;
    if (paused) {
        output.valid = false;
        return;
    }
    if (arrived) {
        if (newest.counter == 0 || newest.elapsed == 0.0f || newest.paused == 1) {
            output.valid = false;
            return;
        }
        if (hasCurrent) {
            hasPrevious = true;
        }
        current = newest;
        hasCurrent = true;
        if (!hasPrevious) {
            output.valid = false;
            return;
        }
        compute(output);
        return;
    }
    // Short gaps between the simulator's frames repeat the last output; once the simulator
    // has been silent for a second the record is reported invalid, so that the forces fade.
    // After a record that was not finite nothing is repeated.
    if (recordCorrupt || !hasCurrent || now - lastDatagramTime > staleAfterSeconds) {
        output.valid = false;
        return;
    }
    effects.refresh();
    output = lastOutput;
    output.fx = effects.getFX();
}

void XPlaneTelemetryDecoder::noteCorrupt() {
    if (!recordCorrupt) {
        MORVA_LOG_WARNING(location, "Record values not finite, record ignored");
        recordCorrupt = true;
    }
}

void XPlaneTelemetryDecoder::compute(Source::SourceOutput& result) {
    const XPlaneTelemetry& r = current;
    Source::SourceOutput output = result;
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;

    core::matrix::Matrix4 ry, rx, rz;
    ry.setRotationY(r.truePsi);
    rx.setRotationX(r.trueTheta);
    rz.setRotationZ(r.truePhi);
    const core::matrix::Matrix4 m = ry * rx * rz;
    const core::matrix::GPVector3 v = m.transformPoint(core::matrix::GPVector3(-r.localAx, -r.localAy, -r.localAz));
    output.trajectory = core::matrix::GPVector3(v.x, -v.z, v.y) * toG;

    const core::matrix::GPVector3 u(-r.qDot, -r.pDot, r.rDot);
    output.handling = u.cross(lever) * toG;

    // The tilt of gravity goes into trajectory; attitude stays zero.
    output.attitude.setZero();
    const float sinPhi = sinf64(r.truePhi);
    const float cosPhi = cosf64(r.truePhi);
    const float sinTheta = sinf64(r.trueTheta);
    const float cosTheta = cosf64(r.trueTheta);
    output.trajectory.x += sinPhi;
    output.trajectory.y -= sinTheta * cosPhi;
    output.trajectory.z += 1.0f - cosTheta * cosPhi;

    const bool onGround = r.onGround == 1;
    if (onGround) {
        output.trajectory.x *= 0.5f;
        if (output.trajectory.y > 0.0f) {
            output.trajectory.y *= 0.5f;
        }
        output.trajectory.z *= 0.5f;
        output.handling *= 0.5f;
    }

    const int engines = std::clamp(r.numEngines, 0, 8);
    float largestN1 = 0.0f;
    for (int i = 0; i < engines; ++i) {
        largestN1 = i == 0 ? r.engineN1[0] : std::max(largestN1, r.engineN1[i]);
    }
    effects.update(std::max(r.totalMass, 6000.0f), onGround ? r.groundSpeed : r.trueAirspeed, 1.5f * largestN1,
                   onGround ? 2 : 0, r.windSpeed, 4.0f);
    output.fx = effects.getFX();
    // Extreme finite values can still overflow.
    if (!commitOutput(output, result)) {
        noteCorrupt();
        return;
    }
    lastOutput = result;
}

}  // namespace Source::XPlane
