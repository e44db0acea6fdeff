#include "sources/kartracingpro/KRPTelemetryDecoder.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/interface/HoldRequest.h"

namespace Source::KartRacingPro {

namespace {

using core::matrix::GPVector3;
using RFactor::RFactorRecordHistory;

constexpr float toG = metresPerSecondSquaredToG;
constexpr float degreesToRadians = 0.01745328f;

}  // namespace

KRPTelemetryDecoder::KRPTelemetryDecoder(const GPVector3& lever) : lever(lever) {
    rotationFilter.setLowPass(20.0f, 100.0f, 2.0f, GPVector3(0.0f, 0.0f, 0.0f));
}

void KRPTelemetryDecoder::reset() {
    history.reset();
}

float KRPTelemetryDecoder::reduceForSlide(float lateral, const GPVector3& kartVelocity) {
    if (!(kartVelocity.length() > 10.0f)) {
        return lateral;
    }
    GPVector3 n = kartVelocity;
    n.normalize();
    float s = n.x * 180.0f / 3.14159f;
    // One degree of dead zone.
    s = s > 0.0f ? std::max(s, 1.0f) - 1.0f : std::min(s, -1.0f) + 1.0f;
    s = std::clamp(s * 0.2f, -1.0f, 1.0f);
    const float m = static_cast<float>(std::pow(static_cast<double>(s), 2.0)) * (s < 0.0f ? -1.0f : 1.0f);
    const float w = std::max(std::fabs(lateral), 0.2f) * 0.75f * m;
    return lateral * w > 0.0f ? lateral - w : lateral;
}

void KRPTelemetryDecoder::decode(const RFactorTelemetry& record, const float (&liveOrientation)[9],
                                 SourceOutput& output) {
    // No hold is carried over from an earlier tick.
    beginOutput(output);
    if (!history.accept(record)) {
        return;
    }
    const RFactorTelemetry& c = history.current();
    const RFactorTelemetry& p = history.previous();
    const GPVector3 u =
        GPVector3(p.rotation[1] - c.rotation[1], p.rotation[2] - c.rotation[2], c.rotation[0] - p.rotation[0]) *
        degreesToRadians / c.dt;
    // The filter keeps its history for the whole run: nothing non-finite may enter it.
    if (!isFinite(u)) {
        MORVA_LOG_WARNING("Source::KartRacingPro::KRPTelemetryDecoder::decode", "Telemetry record corrupt");
        return;
    }
    const GPVector3 handling = rotationFilter.filter(u).cross(lever) * toG;

    const float* m = liveOrientation;
    GPVector3 trajectory(-c.acceleration[0], -c.acceleration[2], -c.acceleration[1]);
    const GPVector3 attitude(-m[3], -m[5], 1.0f - m[4]);
    const GPVector3 turned = GPVector3(m[0], m[1], m[2]) * c.velocity[0] + GPVector3(m[3], m[4], m[5]) * c.velocity[1] +
                             GPVector3(m[6], m[7], m[8]) * c.velocity[2];
    trajectory.x = reduceForSlide(trajectory.x, GPVector3(turned.x, turned.z, turned.y));
    history.writeOutput(output, trajectory, handling, attitude, "Source::KartRacingPro::KRPTelemetryDecoder::decode");
}

}  // namespace Source::KartRacingPro
