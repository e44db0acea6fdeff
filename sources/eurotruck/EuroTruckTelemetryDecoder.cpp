#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"

#include <cmath>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"

namespace Source::EuroTruck {

namespace {

using core::matrix::GPVector3;

constexpr float toG = metresPerSecondSquaredToG;
constexpr float turnsToRadians = 6.283185f;
constexpr const char* location = "Source::EuroTruck::EuroTruckSourceDevice::getOutput";

// Game axes (x right, y up, z back) to vehicle axes (x right, y forward, z up).
GPVector3 toVehicle(const EuroTruckTelemetry::Vector& v) {
    return GPVector3(v.x, -v.z, v.y);
}

}  // namespace

EuroTruckTelemetryDecoder::EuroTruckTelemetryDecoder(const GPVector3& lever) : lever(lever) {}

void EuroTruckTelemetryDecoder::reset() {
    hasCurrent = false;
    hasPrevious = false;
    frameCorrupt = false;
}

void EuroTruckTelemetryDecoder::produce(const EuroTruckTelemetry& record, Source::SourceOutput& output) {
    // A zero counter is no data yet; a zero dt a frame whose time did not advance.
    if (record.counter == 0 || record.dt == 0.0f) {
        output.valid = false;
        return;
    }
    if (hasCurrent && record.counter == current.counter) {
        // Only a source that has computed an output from this connection's frames repeats
        // one: the last output may be from before the connect, or from an earlier frame.
        if (!hasPrevious || frameCorrupt) {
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
    const GPVector3 v = toVehicle(c.linearVelocity);
    const GPVector3 omega = turnsToRadians * toVehicle(c.angularVelocity);
    // Lateral and vertical parts from the turning of the velocity, the longitudinal part
    // from the game's own acceleration.
    const GPVector3 trajectory = (GPVector3(0.0f, c.linearAcceleration.z, 0.0f) - omega.cross(v)) * toG;

    const GPVector3 alpha =
        turnsToRadians * GPVector3(-(c.angularAcceleration.x + c.cabinAngularAcceleration.x), c.angularAcceleration.z,
                                   -(c.angularAcceleration.y + c.cabinAngularAcceleration.y));
    const GPVector3 handling = alpha.cross(lever) * toG;

    const double p = static_cast<double>((c.placementOrientation.pitch + c.cabinOrientation.pitch) * turnsToRadians);
    const double q = static_cast<double>((c.placementOrientation.roll + c.cabinOrientation.roll) * turnsToRadians);
    const float sinP = static_cast<float>(std::sin(p));
    const float cosP = static_cast<float>(std::cos(p));
    const float sinQ = static_cast<float>(std::sin(q));
    const float cosQ = static_cast<float>(std::cos(q));
    const GPVector3 attitude(-sinQ, -sinP * cosQ, 1.0f - cosP * cosQ);

    // A frame with values that are not numbers, or that overflow, gives no output, nor do
    // the calls that repeat it.
    if (!isFinite(trajectory) || !isFinite(handling) || !isFinite(attitude)) {
        reportCorrupt(output);
        return;
    }
    effects.update(v.length(), c.rpm, c.rpmLimit);
    if (!isFinite(effects.getFX())) {
        reportCorrupt(output);
        return;
    }
    frameCorrupt = false;
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude = attitude;
    lastOutput = output;
    output.fx = effects.getFX();
}

void EuroTruckTelemetryDecoder::reportCorrupt(Source::SourceOutput& output) {
    if (!frameCorrupt) {
        MORVA_LOG_WARNING(location, "Frame values not finite, frame ignored");
        frameCorrupt = true;
    }
    output.valid = false;
}

}  // namespace Source::EuroTruck
