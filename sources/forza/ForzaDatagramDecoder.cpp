#include "sources/forza/ForzaDatagramDecoder.h"

#include <cmath>

#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/SlipAngleBlend.h"
#include "sources/udp/TickOutput.h"

namespace Source::Forza {

using core::matrix::GPVector3;
using RotationFilter = core::filter::TrajectoryDerivativeFilter<GPVector3>;

bool ForzaDatagramDecoder::Datagram::isFinite() const {
    return Source::isFinite(acceleration) && Source::isFinite(velocity) && Source::isFinite(angularVelocity) &&
           Source::isFinite(angles) && std::isfinite(maximumEngineSpeed) && std::isfinite(engineSpeed);
}

ForzaDatagramDecoder::ForzaDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    rotationFilter.init(10, GPVector3(), 0.5f, 12.15f);
}

bool ForzaDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    if (size < datagramSize)
        return false;
    ByteReader reader(data, datagramSize);
    Datagram newest;
    newest.raceOn = reader.i32(0);
    newest.stamp = reader.u32(4);
    newest.maximumEngineSpeed = reader.f32(8);
    newest.engineSpeed = reader.f32(16);
    newest.acceleration = readVector3(reader, 20);
    newest.velocity = readVector3(reader, 32);
    newest.angularVelocity = readVector3(reader, 44);
    newest.angles = readVector3(reader, 56);
    datagrams.offer(newest);
    return true;
}

void ForzaDatagramDecoder::computeOutput(SourceOutput& output) {
    // A datagram with a number that is not finite, or a repeated time stamp, is no new data
    // and is not taken into the history.
    const bool ready = datagrams.advance(isNewStampedRecord<Datagram>);
    produceTick(output, ready, [this](SourceOutput& computed) { compute(computed); });
}

void ForzaDatagramDecoder::compute(SourceOutput& output) {
    const Datagram& current = datagrams.current();
    beginValidOutput(output);

    core::matrix::Matrix4 ry, rx, rz;
    ry.setRotationY(-current.angles.x);
    rx.setRotationX(-current.angles.y);
    rz.setRotationZ(-current.angles.z);
    const core::matrix::Matrix4 m = ry * rx * rz;

    const GPVector3& a = current.acceleration;
    output.trajectory = GPVector3(-a.x, -a.z, -a.y) * perG;

    // In double: the game's millisecond count passes 2^24 after 4.7 hours, and single
    // precision would then step its seconds by whole milliseconds.
    const GPVector3& omega = current.angularVelocity;
    rotationFilter.applyFilter(static_cast<double>(current.stamp) / 1000.0, omega);
    if (rotationFilter.getState() == RotationFilter::timeGap)
        requestHold(output, 1.0f);
    else if (rotationFilter.getState() == RotationFilter::jump)
        requestHold(output, 2.0f);
    const GPVector3 w = rotationFilter.getVelocity() + omega * 0.1f;
    output.handling = w.cross(handlingLever) * perG;

    // Between races the effects keep what the last race left.
    if (current.raceOn != 0) {
        truck.update(current.velocity.length(), current.engineSpeed, current.maximumEngineSpeed);
        output.fx = truck.getFX() * 1.5f;
    }

    const GPVector3 g = m.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    output.attitude = GPVector3(g.x, g.z, g.y + 1.0f);

    output.trajectory.x = blendSlipAngle(output.trajectory.x, current.velocity);
}

void ForzaDatagramDecoder::reset() {
    datagrams.reset();
}

}  // namespace Source::Forza
