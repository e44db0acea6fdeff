#include "sources/falcon/FalconFlightDataDecoder.h"

#include <cmath>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::Falcon {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

constexpr std::size_t positionOffset = 0;
constexpr std::size_t velocityOffset = 12;
constexpr std::size_t pitchOffset = 36;
constexpr std::size_t rollOffset = 40;
constexpr std::size_t yawOffset = 44;
constexpr std::size_t indicatedAirspeedOffset = 52;
constexpr std::size_t trueAirspeedOffset = 56;
constexpr std::size_t rpmOffset = 84;
constexpr std::size_t lightBitsOffset = 108;
constexpr std::uint32_t onGroundBit = 0x10;

constexpr float feet = 0.3048f;
constexpr float knots = 0.514444f;

// One fold into -pi..pi with the stored constants, not a loop.
float foldOnce(float angle) {
    if (angle > 3.1415925f)
        angle -= 6.2831864f;
    if (angle < -3.1415925f)
        angle += 6.2831864f;
    return angle;
}

}  // namespace

FalconFlightDataDecoder::FalconFlightDataDecoder(const GPVector3& lever) : lever(lever) {
    handlingFilter.setLowPass(25.0f, 100.0f, 2.0f, GPVector3());
}

void FalconFlightDataDecoder::start() {
    lastOutput.valid = false;
    lastOutput.trajectory.setZero();
    lastOutput.handling.setZero();
    lastOutput.attitude.setZero();
    haveSample = false;
    havePrevious = false;
}

FalconFlightDataDecoder::Update FalconFlightDataDecoder::updateSample(const std::uint8_t* view, std::size_t size) {
    ByteReader reader(view, size);
    if (!reader.has(0, minimumSize))
        return Update::Unchanged;
    Sample next;
    next.position = readVector3(reader, positionOffset) * feet;
    next.velocity = readVector3(reader, velocityOffset) * feet;
    next.pitch = reader.f32(pitchOffset);
    next.roll = reader.f32(rollOffset);
    next.yaw = reader.f32(yawOffset);
    next.indicatedAirspeed = reader.f32(indicatedAirspeedOffset) * knots;
    next.trueAirspeed = reader.f32(trueAirspeedOffset) * feet;
    next.rpm = reader.f32(rpmOffset);
    next.onGround = (reader.u32(lightBitsOffset) & onGroundBit) != 0;
    // Non-finite angles are the matrix's to report; any other such field drops the sample.
    if (!isFinite(next.position) || !isFinite(next.velocity) || !std::isfinite(next.indicatedAirspeed) ||
        !std::isfinite(next.trueAirspeed) || !std::isfinite(next.rpm))
        return Update::Corrupt;

    const float d = (next.position - current.position).length();
    // The simulator has not advanced.
    if (haveSample && next.trueAirspeed >= 0.0001f && d == 0.0f)
        return Update::Unchanged;
    if (haveSample) {
        const float s = current.velocity.length();
        const float dt = d / s;
        if (s >= 0.01f && dt > 0.001f && dt < 0.1f) {
            const float pitch = foldOnce(next.pitch - current.pitch);
            const float roll = foldOnce(next.roll - current.roll);
            const float yaw = foldOnce(next.yaw - current.yaw);
            const GPVector3 rate = GPVector3(pitch, roll, -yaw) / dt;
            // An angle that is not a number gives no rate: one such step would leave the
            // handling filter without a number for the rest of the run.
            if (isFinite(rate)) {
                next.rate = rate;
                next.rateValid = true;
            }
        }
        previous = current;
        havePrevious = true;
    }
    current = next;
    haveSample = true;
    return Update::New;
}

void FalconFlightDataDecoder::decode(const std::uint8_t* view, std::size_t size, SourceOutput& output) {
    beginOutput(output);
    const Update update = updateSample(view, size);
    if (update == Update::Corrupt) {
        MORVA_LOG_WARNING("Source::Falcon::FalconSourceDevice::getOutput", "Telemetry not finite");
        output.valid = false;
        return;
    }
    if (update == Update::Unchanged) {
        if (++noDataCount > repeatTicks) {
            output.trajectory.setZero();
            output.handling.setZero();
            output.valid = false;
            return;
        }
        // A frozen simulator: the last output stands while the effects run on.
        effects.refresh();
        output = lastOutput;
        output.fx = effects.getFX();
        return;
    }
    noDataCount = 0;
    if (!havePrevious) {
        output.valid = false;
        return;
    }
    computeOutput(output);
}

void FalconFlightDataDecoder::computeOutput(SourceOutput& output) {
    beginValidOutput(output);
    const float d = (current.position - previous.position).length();
    if (d * d > 900.0f)
        requestHold(output, 1.0f);
    const float s = previous.velocity.length();
    if (s < 0.1f) {
        output.valid = false;
        return;
    }
    const float dt = d / s;
    if (dt < 0.001f || dt > 0.1f) {
        output.valid = false;
        return;
    }
    effects.update(5001.0f, s, current.rpm, current.onGround ? 2 : 0, current.indicatedAirspeed - current.trueAirspeed,
                   1.0f);
    output.fx = effects.getFX();

    const core::matrix::Matrix4 m = GameMemory::rotationZYX(-current.yaw, -current.pitch, -current.roll);
    if (std::isnan(m.determinant())) {
        MORVA_LOG_WARNING("Source::Falcon::FalconSourceDevice::getOutput", "Matrix error");
        output.valid = false;
        return;
    }
    const GPVector3 g = GameMemory::gravity(m);
    const GPVector3 a = (previous.velocity - current.velocity) / dt;
    const GPVector3 b = m.transformPoint(a);
    const GPVector3 trajectory = GPVector3(b.y, b.x, -b.z) * perG + GPVector3(-g.y, -g.x, 1.0f + g.z);

    GPVector3 handling = lastOutput.handling;
    if (current.rateValid && previous.rateValid) {
        const GPVector3 alpha = (previous.rate - current.rate) / dt;
        if (isFinite(alpha))
            handling = handlingFilter.filter(alpha).cross(lever) * perG;
    }
    if (!isFinite(trajectory) || !isFinite(handling)) {
        MORVA_LOG_WARNING("Source::Falcon::FalconSourceDevice::getOutput", "Telemetry not finite");
        output.valid = false;
        return;
    }
    output.trajectory = trajectory;
    output.handling = handling;
    output.attitude.setZero();
    lastOutput = output;
}

}  // namespace Source::Falcon
