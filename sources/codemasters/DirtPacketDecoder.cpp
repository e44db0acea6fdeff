#include "sources/codemasters/DirtPacketDecoder.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/SlipAngleBlend.h"

namespace Source::CodeMasters {

using core::matrix::GPVector3;

namespace {

constexpr float maximumEngineSpeed = 5000.0f;

bool filterNeedsHold(std::int32_t state) {
    return state == 1 || state == 2;
}

}  // namespace

DirtPacketDecoder::DirtPacketDecoder(DirtGame game, const GPVector3& handlingLever)
    : handlingLever(handlingLever),
      game(game),
      positionJumpLimit(game == DirtGame::Dirt ? 10.0f : 20.0f),
      effectsFactor(game == DirtGame::Dirt ? 1.5f : 1.0f),
      location(game == DirtGame::Dirt ? "Source::CodeMasters::DirtSourceDevice::getOutput"
                                      : "Source::CodeMasters::DirtRallySourceDevice::getOutput") {
    const GPVector3 zero;
    if (game == DirtGame::Dirt) {
        velocityFilter.init(4, zero, 10.0f, 1.0f);
        rotationRateFilter.init(4, zero, 100.0f, 1.0f);
    } else {
        velocityFilter.init(6, zero, 20.0f, 1.0f);
        rotationRateFilter.init(6, zero, 200.0f, 1.0f);
    }
}

bool DirtPacketDecoder::accept(const std::uint8_t* data, std::size_t size) {
    LegacyPacket packet;
    // Values that are not numbers are kept: the output's own checks report them.
    if (!packet.read(data, size))
        return false;
    records.keepCurrentAsPrevious();
    records.setCurrent(packet);
    records.newData = records.current.time() * records.previous.time() != 0.0f;
    return true;
}

void DirtPacketDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const float t = records.current.time();
    if (!records.newData || t == 0.0f) {
        output.valid = false;
        return;
    }
    const float dt = t - records.previous.time();
    if (!(dt > 0.001f)) {
        output.valid = false;
        return;
    }
    beginValidOutput(output);
    if (dt > 0.125f)
        requestHold(output, 1.0f);
    if ((records.current.position() - records.previous.position()).length() > positionJumpLimit)
        requestHold(output, 1.0f);

    const VehicleFrame frame(records.current.lateral(), records.current.forward());
    if (!frame.isUsable()) {
        MORVA_LOG_WARNING(location, "Matrix error");
        output.valid = false;
        return;
    }
    const GPVector3 velocity = records.current.velocity();
    velocityFilter.applyFilter(static_cast<double>(t), velocity);
    if (filterNeedsHold(velocityFilter.getState()))
        requestHold(output, 1.0f);
    output.trajectory = frame.toVehicle(velocityFilter.getVelocity()) * -perG;

    const VehicleFrame previousFrame(records.previous.lateral(), records.previous.forward());
    rates.push(frame.toVehicle(frame.worldRotationRateSince(previousFrame, dt)));
    const GPVector3& rotationRate = rates.current;
    rotationRateFilter.applyFilter(static_cast<double>(t), rotationRate);
    if (filterNeedsHold(rotationRateFilter.getState()))
        requestHold(output, 1.0f);
    const GPVector3& rotationAcceleration = rotationRateFilter.getVelocity();
    if (game == DirtGame::Dirt)
        output.handling = handlingLever.cross(rotationAcceleration) * perG;
    else
        output.handling = handlingLever.cross(rotationRate * 0.2f + rotationAcceleration) * perG;

    // Overflowing arithmetic gives infinities as well as NaNs: neither may reach the seat.
    if (!std::isfinite(output.trajectory.lengthSquared())) {
        MORVA_LOG_WARNING(location, "Trajectory force corrupt");
        velocityFilter.reset();
        output.valid = false;
        return;
    }
    if (!std::isfinite(output.handling.lengthSquared())) {
        MORVA_LOG_WARNING(location, "Handling force corrupt");
        rotationRateFilter.reset();
        output.valid = false;
        return;
    }
    output.attitude = frame.attitude();

    const float engineSpeed = std::min(maximumEngineSpeed, 10.0f * records.current.field[LegacyPacket::EngineRate]);
    truck.update(velocity.length(), engineSpeed, maximumEngineSpeed);
    output.fx = truck.getFX() * effectsFactor;

    if (game == DirtGame::Dirt)
        output.trajectory.x = blendSlipAngle(output.trajectory.x, frame.toVehicle(velocity));
}

void DirtPacketDecoder::reset() {
    records.clear();
    rates.clear();
}

}  // namespace Source::CodeMasters
