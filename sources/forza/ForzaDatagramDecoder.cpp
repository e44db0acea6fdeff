#include "sources/forza/ForzaDatagramDecoder.h"

#include <cmath>

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/FilterHold.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/MotionMaths.h"
#include "sources/udp/SlipAngleBlend.h"

namespace Source::Forza {

using core::matrix::GPVector3;

ForzaDatagramDecoder::ForzaDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    rotationFilter.init(10, GPVector3(), 0.5f, 12.15f);
}

bool ForzaDatagramDecoder::Datagram::read(const std::uint8_t* data, std::size_t size) {
    if (!data || size < datagramSize)
        return false;
    ByteReader reader(data, datagramSize);
    Datagram datagram;
    datagram.raceOn = reader.i32(0);
    datagram.stamp = reader.u32(4);
    datagram.maximumEngineSpeed = reader.f32(8);
    datagram.engineSpeed = reader.f32(16);
    datagram.acceleration = readVector3(reader, 20);
    datagram.velocity = readVector3(reader, 32);
    datagram.angularVelocity = readVector3(reader, 44);
    datagram.angles = readVector3(reader, 56);
    if (!isFinite(datagram.acceleration) || !isFinite(datagram.velocity) || !isFinite(datagram.angularVelocity) ||
        !isFinite(datagram.angles) || !std::isfinite(datagram.maximumEngineSpeed) ||
        !std::isfinite(datagram.engineSpeed))
        return false;
    *this = datagram;
    return true;
}

bool ForzaDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return datagrams.offer(data, size);
}

void ForzaDatagramDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    if (!datagrams.advance())
        return;
    SourceOutput next = output;
    compute(next);
    commitOutput(next, output);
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
    output.trajectory = GPVector3(-a.x, -a.z, -a.y) * metresPerSecondSquaredToG;

    // In double: the game's millisecond count passes 2^24 after 4.7 hours, and single
    // precision would then step its seconds by whole milliseconds.
    const GPVector3& omega = current.angularVelocity;
    rotationFilter.applyFilter(static_cast<double>(current.stamp) / 1000.0, omega);
    requestFilterHold(output, rotationFilter.getState());
    const GPVector3 w = rotationFilter.getVelocity() + omega * 0.1f;
    output.handling = w.cross(handlingLever) * metresPerSecondSquaredToG;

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
    datagrams.clear();
}

}  // namespace Source::Forza
