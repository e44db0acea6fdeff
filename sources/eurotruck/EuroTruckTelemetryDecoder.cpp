#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"

#include <cmath>

namespace Source::EuroTruck {

namespace {

using core::matrix::GPVector3;

constexpr float toG = 0.101936795f;
constexpr float turnsToRadians = 6.283185f;

// Game axes (x right, y up, z back) to vehicle axes (x right, y forward, z up).
GPVector3 toVehicle(const EuroTruckTelemetry::Vector& v) {
    return GPVector3(v.x, -v.z, v.y);
}

}  // namespace

EuroTruckTelemetryDecoder::EuroTruckTelemetryDecoder(const GPVector3& lever) : lever(lever) {}

void EuroTruckTelemetryDecoder::reset() {
    hasCurrent = false;
    hasPrevious = false;
}

void EuroTruckTelemetryDecoder::produce(const EuroTruckTelemetry& record, Source::SourceOutput& output) {
    // A zero counter is no data yet; a zero dt a frame whose time did not advance.
    if (record.counter == 0 || record.dt == 0.0f) {
        output.valid = false;
        return;
    }
    if (hasCurrent && record.counter == current.counter) {
        // Only a source that has computed an output since its connect repeats one: the last
        // output may be from before the connect.
        if (!hasPrevious) {
            output.valid = false;
            return;
        }
        effects.refresh();
        output = lastOutput;
        output.fx = effects.getFX();
        return;
    }
    if (hasCurrent) {
        hasPrevious = true;
    }
    current = record;
    hasCurrent = true;
    if (!hasPrevious) {
        output.valid = false;
        return;
    }
    compute(output);
}

void EuroTruckTelemetryDecoder::compute(Source::SourceOutput& output) {
    const EuroTruckTelemetry& c = current;
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;

    const GPVector3 v = toVehicle(c.linearVelocity);
    const GPVector3 omega = turnsToRadians * toVehicle(c.angularVelocity);
    // Lateral and vertical parts from the turning of the velocity, the longitudinal part
    // from the game's own acceleration.
    output.trajectory = (GPVector3(0.0f, c.linearAcceleration.z, 0.0f) - omega.cross(v)) * toG;

    const GPVector3 alpha =
        turnsToRadians * GPVector3(-(c.angularAcceleration.x + c.cabinAngularAcceleration.x), c.angularAcceleration.z,
                                   -(c.angularAcceleration.y + c.cabinAngularAcceleration.y));
    output.handling = alpha.cross(lever) * toG;

    const double p = static_cast<double>((c.placementOrientation.pitch + c.cabinOrientation.pitch) * turnsToRadians);
    const double q = static_cast<double>((c.placementOrientation.roll + c.cabinOrientation.roll) * turnsToRadians);
    const float sinP = static_cast<float>(std::sin(p));
    const float cosP = static_cast<float>(std::cos(p));
    const float sinQ = static_cast<float>(std::sin(q));
    const float cosQ = static_cast<float>(std::cos(q));
    output.attitude = GPVector3(-sinQ, -sinP * cosQ, 1.0f - cosP * cosQ);
    lastOutput = output;

    effects.update(v.length(), c.rpm, c.rpmLimit);
    output.fx = effects.getFX();
}

}  // namespace Source::EuroTruck
