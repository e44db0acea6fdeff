#include "sources/lfs/LFSDecoder.h"

#include <cmath>
#include <cstring>

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/MotionFields.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::LFS {

using core::matrix::GPVector3;

namespace {

// One axis of a position step in metres. The difference of two 32-bit positions needs 33 bits.
float positionStep(std::int32_t to, std::int32_t from) {
    const std::int64_t difference = static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
    return static_cast<float>(difference) * (1.0f / 65536.0f);
}

}  // namespace

bool LFSRecord::read(const std::uint8_t* data, std::size_t length) {
    if (!data || length == 0 || length > size)
        return false;
    // Bytes beyond the datagram read as 0, never as what an earlier datagram left behind.
    std::uint8_t bytes[size] = {};
    std::memcpy(bytes, data, length);
    ByteReader reader(bytes, size);

    LFSRecord record;
    record.time = reader.u32(0);
    record.angularVelocity = readVector3(reader, 4);
    record.heading = reader.f32(16);
    record.pitch = reader.f32(20);
    record.roll = reader.f32(24);
    record.velocity = readVector3(reader, 40);
    for (std::size_t axis = 0; axis < 3; ++axis)
        record.position[axis] = reader.i32(52 + 4 * axis);
    if (!isFinite(record.angularVelocity) || !isFinite(record.velocity) || !std::isfinite(record.heading) ||
        !std::isfinite(record.pitch) || !std::isfinite(record.roll))
        return false;
    *this = record;
    return true;
}

LFSDecoder::LFSDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {}

bool LFSDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return newest.offer(data, size);
}

void LFSDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const LFSRecord* fresh = newest.take();
    if (!fresh || (records.hasCurrentRecord && fresh->time == records.current.time) || !records.push(*fresh))
        return;
    const LFSRecord& current = records.current;
    const LFSRecord& previous = records.previous;

    SourceOutput next;
    beginValidOutput(next);
    const GPVector3 step(positionStep(current.position[0], previous.position[0]),
                         positionStep(current.position[1], previous.position[1]),
                         positionStep(current.position[2], previous.position[2]));
    if (step.lengthSquared() > 100.0f)
        requestHold(next, 1.0f);

    const core::matrix::Matrix4 q = rotationZXY(-current.heading, -current.pitch, -current.roll);
    // An unsigned difference, so a wrap of the millisecond counter gives the true small step.
    const float dt = static_cast<float>(current.time - previous.time) / 1000.0f;
    next.trajectory = rotateRow((previous.velocity - current.velocity) / dt * metresPerSecondSquaredToG, q);
    const GPVector3 rotationAcceleration = rotateRow((previous.angularVelocity - current.angularVelocity) / dt, q);
    next.handling = rotationAcceleration.cross(handlingLever) * metresPerSecondSquaredToG;
    next.attitude = tiltOf(q);
    next.fx.setZero();
    commitOutput(next, output);
}

void LFSDecoder::reset() {
    newest.clear();
    records.clear();
}

}  // namespace Source::LFS
