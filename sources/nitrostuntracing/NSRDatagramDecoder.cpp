#include "sources/nitrostuntracing/NSRDatagramDecoder.h"

#include <cmath>

#include "sources/udp/HoldRequest.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/TickOutput.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::NitroStuntRacing {

using core::matrix::GPVector3;

namespace {

// A car that moves further than this between two datagrams was put somewhere else.
constexpr float jumpDistanceSquared = 100.0f;
// Below this speed the game's rotation rates are left out.
constexpr float handlingSpeed = 10.0f;

}  // namespace

bool NSRDatagramDecoder::Datagram::isFinite() const {
    return Source::isFinite(rates) && Source::isFinite(acceleration) && Source::isFinite(velocity) &&
           Source::isFinite(position) && std::isfinite(tilt1) && std::isfinite(tilt2);
}

NSRDatagramDecoder::NSRDatagramDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool NSRDatagramDecoder::accept(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > datagramSize)
        return false;
    ZeroPaddedCopy<datagramSize> copy;
    copy.assign(data, size);
    ByteReader reader = copy.reader();
    Datagram newest;
    newest.stamp = reader.u32(0);
    newest.rates = readVector3(reader, 16);
    newest.tilt1 = reader.f32(32);
    newest.tilt2 = reader.f32(36);
    newest.acceleration = readVector3(reader, 40);
    newest.velocity = readVector3(reader, 52);
    newest.position = readVector3(reader, 64);
    datagrams.offer(newest);
    return true;
}

void NSRDatagramDecoder::computeOutput(SourceOutput& output) {
    // A datagram with a number that is not finite, or a repeated stamp, is no new data and is
    // not taken into the history.
    const bool ready = datagrams.advance(isNewStampedRecord<Datagram>);
    produceTick(output, ready, [this](SourceOutput& computed) { compute(computed); });
}

void NSRDatagramDecoder::compute(SourceOutput& output) const {
    const Datagram& current = datagrams.current();
    const Datagram& previous = datagrams.previous();
    beginValidOutput(output);
    if ((current.position - previous.position).lengthSquared() > jumpDistanceSquared)
        requestHold(output, 1.0f);

    const GPVector3& a = current.acceleration;
    output.trajectory = GPVector3(a.x, a.y, -a.z) * perG;

    if (current.velocity.length() > handlingSpeed) {
        const GPVector3& r = current.rates;
        output.handling = GPVector3(-r.x, -r.y, r.z).cross(handlingLever) * perG;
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
    datagrams.reset();
}

}  // namespace Source::NitroStuntRacing
