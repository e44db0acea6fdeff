#include "sources/thecrew/TCDatagramDecoder.h"

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/MotionMaths.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::TheCrew {

using core::matrix::GPVector3;

TCDatagramDecoder::TCDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool TCDatagramDecoder::Datagram::read(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > datagramSize)
        return false;
    ZeroPaddedCopy<datagramSize> copy;
    copy.assign(data, size);
    ByteReader reader = copy.reader();
    Datagram datagram;
    datagram.stamp = reader.u32(0);
    datagram.angularVelocity = readVector3(reader, 4);
    datagram.angles = readVector3(reader, 16);
    datagram.velocity = readVector3(reader, 40);
    if (!isFinite(datagram.angularVelocity) || !isFinite(datagram.angles) || !isFinite(datagram.velocity))
        return false;
    *this = datagram;
    return true;
}

bool TCDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return datagrams.offer(data, size);
}

void TCDatagramDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    if (!datagrams.advance())
        return;
    SourceOutput next;
    compute(next);
    commitOutput(next, output);
}

void TCDatagramDecoder::compute(SourceOutput& output) const {
    const Datagram& current = datagrams.current();
    const Datagram& previous = datagrams.previous();
    beginValidOutput(output);
    // The reciprocal of the time step in seconds; the stamp counts in hundredths and may wrap.
    const float k = 100.0f / static_cast<float>(static_cast<std::uint32_t>(current.stamp - previous.stamp));

    const GPVector3 acceleration = (current.velocity - previous.velocity) * k;
    output.trajectory =
        -(acceleration + (current.angularVelocity * 0.75f).cross(current.velocity)) * metresPerSecondSquaredToG;

    const GPVector3 rotationAcceleration = (current.angularVelocity - previous.angularVelocity) * k;
    output.handling = rotationAcceleration.cross(handlingLever) * -metresPerSecondSquaredToG;

    const core::matrix::Matrix4 m = rotationZXY(-current.angles.x, -current.angles.y, -current.angles.z);
    const GPVector3 g = m.transformPoint(GPVector3(0.0f, 0.0f, -1.0f));
    output.attitude = GPVector3(g.x, g.y, g.z + 1.0f);

    output.fx.setZero();
}

void TCDatagramDecoder::reset() {
    datagrams.clear();
}

}  // namespace Source::TheCrew
