#include "sources/aerofly/AeroflyTelemetryDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"

namespace Source::Aerofly {

namespace {

using core::matrix::GPVector3;

constexpr float toG = metresPerSecondSquaredToG;
constexpr const char* location = "Source::Aerofly::AeroflySourceDevice::getOutput";

struct AircraftMass {
    const char* name;
    float mass;
};

constexpr AircraftMass masses[] = {
    {"a320", 58000.0f}, {"asg29", 400.0f},   {"b58", 2200.0f},   {"b737", 45000.0f},   {"b747", 240000.0f},
    {"c172", 950.0f},   {"c90gtx", 3500.0f}, {"camel", 659.0f},  {"extra330", 750.0f}, {"f15e", 25000.0f},
    {"f18", 18000.0f},  {"f4u", 4700.0f},    {"lj45", 10000.0f}, {"mb339", 3700.0f},   {"p38", 6800.0f},
    {"pitts", 700.0f},  {"swift", 390.0f},
};

// The name compared as zero-terminated text of at most the field's size, so that a name
// without its zero is read no further than the record.
bool isNamed(const char (&name)[AeroflyTelemetry::aircraftNameSize], const char* text) {
    return std::strncmp(name, text, sizeof name) == 0;
}

GPVector3 toVector(const AeroflyTelemetry::Vector& v) {
    return GPVector3(v.x, v.y, v.z);
}

}  // namespace

AeroflyTelemetryDecoder::AeroflyTelemetryDecoder(const GPVector3& lever) : lever(lever) {
    velocityFilter.init(3, GPVector3(), 0.5f, 10.0f);
    accelerationLowPass.setLowPass(33.0f, 100.0f, 2.0f, GPVector3());
    angularVelocityFilter.init(3, GPVector3(), 0.5f, 100.0f);
}

float AeroflyTelemetryDecoder::aircraftMass(const char (&name)[AeroflyTelemetry::aircraftNameSize]) {
    for (const AircraftMass& entry : masses) {
        if (isNamed(name, entry.name)) {
            return entry.mass;
        }
    }
    return defaultMass;
}

void AeroflyTelemetryDecoder::reset() {
    time = 0.0;
    hasCurrent = false;
    hasPrevious = false;
    repeatCount = 0;
    recordCorrupt = false;
    velocityFilter.reset();
    accelerationLowPass.reset();
    angularVelocityFilter.reset();
}

void AeroflyTelemetryDecoder::produce(const AeroflyTelemetry& record, Source::SourceOutput& output) {
    if (record.counter == 0 || record.dt == 0.0f || record.suspendFlag == 1.0f) {
        output.valid = false;
        return;
    }
    if (hasCurrent) {
        if (hasPrevious && record.counter == current.counter) {
            if (++repeatCount >= repeatLimit || recordCorrupt) {
                output.valid = false;
                return;
            }
            effects.refresh();
            output = lastOutput;
            output.fx = effects.getFX();
            return;
        }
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

void AeroflyTelemetryDecoder::reportCorrupt(Source::SourceOutput& output) {
    if (!recordCorrupt) {
        MORVA_LOG_WARNING(location, "Record values not finite, record ignored");
        recordCorrupt = true;
    }
    output.valid = false;
}

void AeroflyTelemetryDecoder::compute(Source::SourceOutput& output) {
    const AeroflyTelemetry& c = current;
    // A time that is not a number would stop the derivative filters for the rest of the
    // connection.
    if (!std::isfinite(c.dt)) {
        reportCorrupt(output);
        return;
    }
    output.valid = true;
    output.hold = false;
    output.holdTime = 0.0f;
    time += static_cast<double>(c.dt);

    core::matrix::Matrix4 rx, ry;
    rx.setRotationX(-c.pitch);
    ry.setRotationY(-c.bank);
    const core::matrix::Matrix4 m = rx * ry;
    if (std::isnan(m.determinant())) {
        MORVA_LOG_WARNING(location, "Matrix error");
        output.valid = false;
        return;
    }
    // The direction of gravity in the aircraft, less the 1 G of level flight.
    const GPVector3 down = m.transformPoint(GPVector3(0.0f, 0.0f, -1.0f));
    const GPVector3 gravity(down.x, down.y, down.z + 1.0f);

    const GPVector3 velocity = toVector(c.velocity);
    const GPVector3 angularVelocity = toVector(c.angularVelocity);
    velocityFilter.applyFilter(time, velocity);
    const GPVector3 felt = angularVelocity.cross(velocity) + velocityFilter.getVelocity();
    // Values that are not numbers, or that overflow, give no output; a non-finite value
    // would also stay in the low-pass for the rest of the connection.
    if (!isFinite(felt)) {
        reportCorrupt(output);
        return;
    }
    const GPVector3 f = accelerationLowPass.filter(felt);
    const GPVector3 trajectory = GPVector3(f.y, -f.x, -f.z) * toG + gravity;
    angularVelocityFilter.applyFilter(time, angularVelocity);
    const GPVector3& d = angularVelocityFilter.getVelocity();
    const GPVector3 handling = GPVector3(d.y, -d.x, -d.z).cross(lever) * toG;
    if (!isFinite(trajectory) || !isFinite(handling)) {
        reportCorrupt(output);
        return;
    }

    const bool swift = isNamed(c.aircraftName, "swift");
    const float enginePercent = swift ? 1.0f : std::max(20.0f, c.engineLevel * 100.0f);
    const std::int32_t surfaceClass = c.groundFlag == 1.0f ? 2 : 0;
    effects.update(aircraftMass(c.aircraftName), velocity.length(), enginePercent, surfaceClass, c.valueDifference,
                   1.0f);
    if (!isFinite(effects.getFX())) {
        reportCorrupt(output);
        return;
    }
    recordCorrupt = false;
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude.setZero();
    output.fx = effects.getFX();
    lastOutput = output;
    repeatCount = 0;
}

}  // namespace Source::Aerofly
