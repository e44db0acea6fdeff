#include "sources/nitrostuntracing/NSRDatagramDecoder.h"

#include <cmath>

#include "core/matrix/Finite.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/MotionMaths.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::NitroStuntRacing {

using core::matrix::GPVector3;

namespace {

// A car that moves further than this between two datagrams was put somewhere else.
constexpr float jumpDistanceSquared = 100.0f;
// Below this speed the game's rotation rates are left out.
constexpr float handlingSpeed = 10.0f;

}  // namespace

NSRDatagramDecoder::NSRDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool NSRDatagramDecoder::Datagram::read(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0 || size > datagramSize)
        return false;
    ZeroPaddedCopy<datagramSize> copy;
    copy.assign(data, size);
    ByteReader reader = copy.reader();
    Datagram datagram;
    datagram.stamp = reader.u32(0);
    datagram.rates = readVector3(reader, 16);
    datagram.tilt1 = reader.f32(32);
    datagram.tilt2 = reader.f32(36);
    datagram.acceleration = readVector3(reader, 40);
    datagram.velocity = readVector3(reader, 52);
    datagram.position = readVector3(reader, 64);
    if (!isFinite(datagram.rates) || !isFinite(datagram.acceleration) || !isFinite(datagram.velocity) ||
        !isFinite(datagram.position) || !std::isfinite(datagram.tilt1) || !std::isfinite(datagram.tilt2))
        return false;
    *this = datagram;
    return true;
}

bool NSRDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return datagrams.offer(data, size);
}

void NSRDatagramDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    if (!datagrams.advance())
        return;
    SourceOutput next;
    compute(next);
    commitOutput(next, output);
}

void NSRDatagramDecoder::compute(SourceOutput& output) const {
    const Datagram& current = datagrams.current();
    const Datagram& previous = datagrams.previous();
    beginValidOutput(output);
    if ((current.position - previous.position).lengthSquared() > jumpDistanceSquared)
        requestHold(output, 1.0f);

    const GPVector3& a = current.acceleration;
    output.trajectory = GPVector3(a.x, a.y, -a.z) * metresPerSecondSquaredToG;

    if (current.velocity.length() > handlingSpeed) {
        const GPVector3& r = current.rates;
        output.handling = GPVector3(-r.x, -r.y, r.z).cross(handlingLever) * metresPerSecondSquaredToG;
    } else {
        output.handling.setZero();
    }

    const float sin1 = static_cast<float>(std::sin(static_cast<double>(current.tilt1)));
    const float cos1 = static_cast<float>(std::cos(static_cast<double>(current.tilt1)));
    const float sin2 = static_cast<float>(std::sin(static_cast<double>(current.tilt2)));
    const float cos2 = static_cast<float>(std::cos(static_cast<double>(current.tilt2)));
    output.attitude = GPVector3(cos1 * sin2, -sin1, 1.0f - cos1 * cos2);

    output.fx.setZero();
}

void NSRDatagramDecoder::reset() {
    datagrams.clear();
}

}  // namespace Source::NitroStuntRacing
