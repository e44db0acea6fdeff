#include "sources/beamng/BeamNGPacketDecoder.h"

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/MotionMaths.h"
#include "sources/udp/SlipAngleBlend.h"

namespace Source::BeamNG {

using core::matrix::GPVector3;

namespace {

constexpr std::uint8_t tag[4] = {0x42, 0x4E, 0x47, 0x31};  // "BNG1"
// A car that moves further than this between two packets was put somewhere else.
constexpr float jumpDistanceSquared = 400.0f;
constexpr float jumpHoldSeconds = 2.0f;
// The engine is not in the packet: an engine speed of 0 keeps its part of the effect silent.
constexpr float maximumEngineSpeed = 5000.0f;

}  // namespace

bool BeamNGPacketDecoder::Packet::read(const std::uint8_t* data, std::size_t size) {
    if (!data || size < packetSize || data[0] != tag[0] || data[1] != tag[1] || data[2] != tag[2] || data[3] != tag[3])
        return false;
    ByteReader reader(data, packetSize);
    Packet packet;
    packet.position = readVector3(reader, 4);
    packet.velocity = readVector3(reader, 16);
    packet.acceleration = readVector3(reader, 28);
    packet.angles = readVector3(reader, 52);
    packet.rates = readVector3(reader, 64);
    if (!isFinite(packet.position) || !isFinite(packet.velocity) || !isFinite(packet.acceleration) ||
        !isFinite(packet.angles) || !isFinite(packet.rates))
        return false;
    *this = packet;
    return true;
}

BeamNGPacketDecoder::BeamNGPacketDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    rotationFilter.init(20, GPVector3(), 0.5f, 12.15f);
}

bool BeamNGPacketDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return newest.offer(data, size);
}

void BeamNGPacketDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const Packet* fresh = newest.take();
    if (!fresh || !packets.push(*fresh))
        return;  // nothing new, or the first packet after a connect, which only primes
    SourceOutput next;
    compute(next);
    commitOutput(next, output);
}

void BeamNGPacketDecoder::compute(SourceOutput& output) {
    const Packet& current = packets.current;
    const Packet& previous = packets.previous;
    beginValidOutput(output);
    if ((current.position - previous.position).lengthSquared() > jumpDistanceSquared)
        requestHold(output, jumpHoldSeconds);

    core::matrix::Matrix4 ry, rx, rz;
    ry.setRotationY(-current.angles.z);
    rx.setRotationX(-current.angles.y);
    rz.setRotationZ(-current.angles.x);
    const core::matrix::Matrix4 m = ry * rx * rz;

    output.trajectory = -current.acceleration * metresPerSecondSquaredToG;

    const GPVector3& r = current.rates;
    const GPVector3 omega(-r.y, -r.x, r.z);
    rotationFilter.applyFilter(-1.0, omega);
    const GPVector3 w = rotationFilter.getVelocity() + omega * 0.1f;
    output.handling = w.cross(handlingLever) * metresPerSecondSquaredToG;

    truck.update(current.velocity.length(), 0.0f, maximumEngineSpeed);
    output.fx = truck.getFX() * 1.5f;

    const GPVector3 g = m.transformPoint(GPVector3(0.0f, -1.0f, 0.0f));
    output.attitude = GPVector3(-g.x, -g.z, g.y + 1.0f);

    output.trajectory.x = blendSlipAngle(output.trajectory.x, current.velocity);
}

void BeamNGPacketDecoder::reset() {
    newest.clear();
    packets.clear();
}

}  // namespace Source::BeamNG
