#include "sources/thecrew/TCDatagramDecoder.h"

#include "core/matrix/Matrix4.h"
#include "sources/udp/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/TickOutput.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::TheCrew {

using core::matrix::GPVector3;

bool TCDatagramDecoder::Datagram::isFinite() const {
    return Source::isFinite(angularVelocity) && Source::isFinite(angles) && Source::isFinite(velocity);
}

TCDatagramDecoder::TCDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool TCDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > datagramSize)
        return false;
    ZeroPaddedCopy<datagramSize> copy;
    copy.assign(data, size);
    ByteReader reader = copy.reader();
    Datagram newest;
    newest.stamp = reader.u32(0);
    newest.angularVelocity = readVector3(reader, 4);
    newest.angles = readVector3(reader, 16);
    newest.velocity = readVector3(reader, 40);
    datagrams.offer(newest);
    return true;
}

void TCDatagramDecoder::computeOutput(SourceOutput& output) {
    // A datagram with a number that is not finite, or a repeated stamp, is no new data and is
    // not taken into the history.
    const bool ready = datagrams.advance(isNewStampedRecord<Datagram>);
    produceTick(output, ready, [this](SourceOutput& computed) { compute(computed); });
}

void TCDatagramDecoder::compute(SourceOutput& output) const {
    const Datagram& current = datagrams.current();
    const Datagram& previous = datagrams.previous();
    beginValidOutput(output);
    // The reciprocal of the time step in seconds; the stamp counts in hundredths and may wrap.
    const float k = 100.0f / static_cast<float>(static_cast<std::uint32_t>(current.stamp - previous.stamp));

    const GPVector3 acceleration = (current.velocity - previous.velocity) * k;
    output.trajectory = -(acceleration + (current.angularVelocity * 0.75f).cross(current.velocity)) * perG;

    const GPVector3 rotationAcceleration = (current.angularVelocity - previous.angularVelocity) * k;
    output.handling = rotationAcceleration.cross(handlingLever) * -perG;

    core::matrix::Matrix4 rz, rx, ry;
    rz.setRotationZ(-current.angles.x);
    rx.setRotationX(-current.angles.y);
    ry.setRotationY(-current.angles.z);
    const GPVector3 g = (rz * rx * ry).transformPoint(GPVector3(0.0f, 0.0f, -1.0f));
    output.attitude = GPVector3(g.x, g.y, g.z + 1.0f);

    output.fx.setZero();
}

void TCDatagramDecoder::reset() {
    datagrams.reset();
}

}  // namespace Source::TheCrew
