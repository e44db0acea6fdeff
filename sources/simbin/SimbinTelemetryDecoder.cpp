#include "sources/simbin/SimbinTelemetryDecoder.h"

#include <cmath>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::Simbin {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

constexpr std::size_t activityOffset = 24;
constexpr std::size_t speedOffset = 56;
constexpr std::size_t positionOffset = 144;
constexpr std::size_t orientationOffset = 156;
constexpr std::size_t accelerationOffset = 168;

}  // namespace

SimbinTelemetryDecoder::SimbinTelemetryDecoder(Outputs outputs, const GPVector3& lever)
    : outputs(outputs), lever(lever) {}

void SimbinTelemetryDecoder::reset() {
    haveSample = false;
    havePrevious = false;
}

void SimbinTelemetryDecoder::decode(const std::uint8_t* view, std::size_t size, SourceOutput& output) {
    beginOutput(output);
    ByteReader reader(view, size);
    const float activity = reader.f32(activityOffset);
    if (!reader.has(0, minimumSize) || activity == 0.0f || activity == -1.0f) {
        output.valid = false;
        return;
    }
    const float speed = reader.f32(speedOffset);
    const GPVector3 position = readVector3(reader, positionOffset);
    const GPVector3 orientation = readVector3(reader, orientationOffset);
    const GPVector3 acceleration = readVector3(reader, accelerationOffset);
    // A record with a field that is no finite number is dropped, so that it spoils neither
    // this tick nor the next ones.
    if (!std::isfinite(speed) || !isFinite(position) || !isFinite(orientation) || !isFinite(acceleration)) {
        MORVA_LOG_WARNING("Source::Simbin::SimbinTelemetryDecoder::decode", "Telemetry not finite");
        output.valid = false;
        return;
    }
    if (haveSample) {
        // A moving car that has kept its position: the game has not written a new record.
        if (current.speed != 0.0f && position.x == current.position.x && position.y == current.position.y &&
            position.z == current.position.z) {
            output.valid = false;
            return;
        }
        previous = current;
        havePrevious = true;
    }
    current.speed = speed;
    current.position = position;
    current.orientation = orientation;
    current.acceleration = acceleration;
    current.rateValid = false;
    haveSample = true;
    if (!havePrevious) {
        output.valid = false;
        return;
    }
    const float d = (current.position - previous.position).length();
    if (d == 0.0f) {
        output.valid = false;
        return;
    }
    SourceOutput out;
    beginValidOutput(out);
    if (d > 10.0f)
        requestHold(out, 1.0f);
    out.trajectory = GPVector3(current.acceleration.x, current.acceleration.z, -current.acceleration.y) * perG;
    if (outputs == Outputs::WithRotation)
        computeRotation(out, d);
    // Finite fields can still overflow.
    if (!GameMemory::isFinite(out)) {
        MORVA_LOG_WARNING("Source::Simbin::SimbinTelemetryDecoder::decode", "Telemetry not finite");
        output.valid = false;
        return;
    }
    output = out;
}

void SimbinTelemetryDecoder::computeRotation(SourceOutput& out, float d) {
    GPVector3& o = current.orientation;
    const core::matrix::Matrix4 m = GameMemory::rotationZXY(-o.y, -o.x, -o.z);
    for (int k = 0; k < 3; ++k)
        o[k] -= fullTurn * std::floor((o[k] - previous.orientation[k]) / fullTurn + 0.5f);

    // A previous speed of 0 makes dt infinite and the rate zero.
    const float dt = d / previous.speed;
    current.rate = (o - previous.orientation) / dt;
    // A rate that is not a number would spoil the handling of the next record as well.
    current.rateValid = isFinite(current.rate);
    if (previous.rateValid && previous.speed > 1.0f) {
        const GPVector3 alpha = (current.rate - previous.rate) / dt;
        out.handling = alpha.cross(lever) * perG;
    }
    out.attitude = GameMemory::tilt(GameMemory::gravity(m));
}

}  // namespace Source::Simbin
