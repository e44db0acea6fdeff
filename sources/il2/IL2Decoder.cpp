#include "sources/il2/IL2Decoder.h"

#include <cmath>
#include <cstring>

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/FilterHold.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::IL2 {

using core::matrix::GPVector3;

bool IL2Record::read(const std::uint8_t* data, std::size_t length) {
    if (!data || length == 0 || length > size)
        return false;
    std::uint8_t bytes[size] = {};
    std::memcpy(bytes, data, length);
    ByteReader reader(bytes, size);
    if (reader.u32(0) != magic)
        return false;

    IL2Record record;
    record.tick = reader.u32(4);
    record.yaw = reader.f32(8);
    record.pitch = reader.f32(12);
    record.roll = reader.f32(16);
    record.acceleration = GPVector3(reader.f32(32), reader.f32(36), reader.f32(40));
    if (!std::isfinite(record.yaw) || !std::isfinite(record.pitch) || !std::isfinite(record.roll) ||
        !isFinite(record.acceleration))
        return false;
    *this = record;
    return true;
}

IL2Decoder::IL2Decoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    angleFilter.init(4, GPVector3(), 0.1f, 0.5f);
}

bool IL2Decoder::accept(const std::uint8_t* data, std::size_t size) {
    return newest.offer(data, size);
}

void IL2Decoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const IL2Record* fresh = newest.take();
    if (!fresh || (records.hasCurrentRecord && fresh->tick == records.current.tick) || !records.push(*fresh))
        return;
    const IL2Record& current = records.current;

    SourceOutput next;
    beginValidOutput(next);
    // The tilt term is the third row of rz(yaw) * rx(pitch) * ry(roll), taken from (0, 0, 1)
    // in y and z and added in x.
    const core::matrix::Matrix4 q = rotationZXY(current.yaw, current.pitch, current.roll);
    const GPVector3 tilt(q.rows[2].x, -q.rows[2].y, 1.0f - q.rows[2].z);
    const GPVector3& a = current.acceleration;
    next.trajectory = GPVector3(a.y, -a.x, -a.z) * metresPerSecondSquaredToG + tilt;

    const GPVector3& angles = unwrapper.update(GPVector3(-current.pitch, current.roll, current.yaw));
    angleFilter.applyFilter(static_cast<double>(current.tick) / 50.0, angles);
    if (requestFilterHold(next, angleFilter.getState()))
        next.handling = handlingLever.cross(angleFilter.getAcceleration()) * metresPerSecondSquaredToG;
    next.attitude.setZero();
    effects.update(6000.0f, 200.0f, 1.0f, 2, 200.0f, 0.25f);
    next.fx = effects.getFX();
    commitOutput(next, output);
}

void IL2Decoder::reset() {
    newest.clear();
    records.clear();
}

}  // namespace Source::IL2
