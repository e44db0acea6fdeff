#include "sources/rfactor/RFactorTelemetryDecoder.h"

#include "sources/interface/HoldRequest.h"

namespace Source::RFactor {

namespace {

using core::matrix::GPVector3;

constexpr float toG = metresPerSecondSquaredToG;

}  // namespace

RFactorTelemetryDecoder::RFactorTelemetryDecoder(const GPVector3& lever) : lever(lever) {}

void RFactorTelemetryDecoder::reset() {
    history.reset();
}

void RFactorTelemetryDecoder::decode(const RFactorTelemetry& record, const float (&liveOrientation)[9],
                                     SourceOutput& output) {
    // No hold is carried over from an earlier tick.
    beginOutput(output);
    if (!history.accept(record)) {
        return;
    }
    const RFactorTelemetry& c = history.current();
    const RFactorTelemetry& p = history.previous();
    const GPVector3 trajectory = GPVector3(c.acceleration[0], c.acceleration[2], -c.acceleration[1]) * toG;
    const GPVector3 u((p.rotation[0] - c.rotation[0]) / c.dt, (p.rotation[2] - c.rotation[2]) / c.dt,
                      (c.rotation[1] - p.rotation[1]) / c.dt);
    const GPVector3 handling = u.cross(lever) * toG;
    const GPVector3 attitude(liveOrientation[3], liveOrientation[5], 1.0f - liveOrientation[4]);
    history.writeOutput(output, trajectory, handling, attitude, "Source::RFactor::RFactorTelemetryDecoder::decode");
}

}  // namespace Source::RFactor
