#include "sources/thecrew/TCDatagramDecoder.h"

#include "core/matrix/Matrix4.h"
#include "sources/udp/HoldRequest.h"
#include "sources/udp/TickOutput.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::TheCrew {

using core::matrix::GPVector3;

namespace {

constexpr float perG = 0.101936795f;

GPVector3 vectorAt(ByteReader& reader, std::size_t offset) {
    return GPVector3(reader.f32(offset), reader.f32(offset + 4), reader.f32(offset + 8));
}

}  // namespace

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
    newest.stamp = reader.u32(0);
    newest.angularVelocity = vectorAt(reader, 4);
    newest.angles = vectorAt(reader, 16);
    newest.velocity = vectorAt(reader, 40);
    haveNewest = true;
    return true;
}

void TCDatagramDecoder::computeOutput(SourceOutput& output) {
    const bool arrived = haveNewest;
    haveNewest = false;
    // A datagram with a number that is not finite, or a repeated time stamp, is no new data
    // and is not taken into the history.
    if (!arrived || !newest.isFinite() || (haveCurrent && newest.stamp == current.stamp)) {
        reportNoNewData(output);
        return;
    }
    if (haveCurrent) {
        previous = current;
        havePrevious = true;
    }
    current = newest;
    haveCurrent = true;
    if (!havePrevious) {
        reportNoNewData(output);  // the first datagram after a connect only primes
        return;
    }
    SourceOutput computed = output;
    compute(computed);
    commitIfFinite(output, computed);
}

void TCDatagramDecoder::compute(SourceOutput& output) const {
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
    haveNewest = false;
    haveCurrent = false;
    havePrevious = false;
}

}  // namespace Source::TheCrew
