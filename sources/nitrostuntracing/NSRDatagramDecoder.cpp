#include "sources/nitrostuntracing/NSRDatagramDecoder.h"

#include <cmath>

#include "sources/udp/HoldRequest.h"
#include "sources/udp/TickOutput.h"
#include "sources/udp/ZeroPaddedCopy.h"

namespace Source::NitroStuntRacing {

using core::matrix::GPVector3;

namespace {

constexpr float perG = 0.101936795f;
// A car that moves further than this between two datagrams was put somewhere else.
constexpr float jumpDistanceSquared = 100.0f;
// Below this speed the game's rotation rates are left out.
constexpr float handlingSpeed = 10.0f;

GPVector3 vectorAt(ByteReader& reader, std::size_t offset) {
    return GPVector3(reader.f32(offset), reader.f32(offset + 4), reader.f32(offset + 8));
}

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
    newest.stamp = reader.u32(0);
    newest.rates = vectorAt(reader, 16);
    newest.tilt1 = reader.f32(32);
    newest.tilt2 = reader.f32(36);
    newest.acceleration = vectorAt(reader, 40);
    newest.velocity = vectorAt(reader, 52);
    newest.position = vectorAt(reader, 64);
    haveNewest = true;
    return true;
}

void NSRDatagramDecoder::computeOutput(SourceOutput& output) {
    const bool arrived = haveNewest;
    haveNewest = false;
    // A datagram with a number that is not finite, or a repeated stamp, is no new data and is
    // not taken into the history.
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

void NSRDatagramDecoder::compute(SourceOutput& output) const {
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
    haveNewest = false;
    haveCurrent = false;
    havePrevious = false;
}

}  // namespace Source::NitroStuntRacing
