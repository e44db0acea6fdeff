#include "sources/kartkraft/KKDecoder.h"

#include "core/matrix/Finite.h"
#include "core/matrix/Matrix4.h"
#include "sources/kartkraft/FlatBufferTable.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/FilterHold.h"
#include "sources/interface/HoldRequest.h"
#include "sources/udp/MotionMaths.h"

namespace Source::KK {

using core::matrix::GPVector3;

namespace {

// The root table's field that refers to the motion table.
constexpr std::uint32_t motionField = 1;
// A root vtable of this size or less cannot hold the motion field.
constexpr std::uint16_t smallestRootVtable = 6;
constexpr std::uint32_t motionFieldCount = 13;

}  // namespace

bool KKMotion::read(const std::uint8_t* data, std::size_t length) {
    ByteReader reader(data, length);
    const FlatBufferTable root = FlatBufferTable::root(reader);
    if (!root.isUsable() || root.vtableSize() <= smallestRootVtable)
        return false;
    FlatBufferTable table = root;
    if (root.readTable(motionField, table) != FlatBufferTable::Field::Present)
        return false;

    float field[motionFieldCount] = {};
    for (std::uint32_t k = 0; k < motionFieldCount; ++k) {
        if (k == 6)
            continue;  // not used
        if (table.readFloat(k, field[k]) == FlatBufferTable::Field::Outside)
            return false;
    }
    // The fields that reach the output.
    if (!core::matrix::allFinite(field, 6) || !core::matrix::allFinite(field + 7, 3))
        return false;

    pitch = field[0] * radiansPerDegree;
    roll = field[1] * radiansPerDegree;
    yaw = field[2] * radiansPerDegree;
    acceleration = GPVector3(field[3], field[4], field[5]);
    velocity = GPVector3(field[7], field[8], field[9]);
    for (std::size_t i = 0; i < 3; ++i)
        further[i] = field[10 + i] * radiansPerDegree;
    return true;
}

KKDecoder::KKDecoder(const GPVector3& handlingLever) : handlingLever(handlingLever) {
    angleFilter.init(12, GPVector3(), 0.1f, 10.0f);
}

bool KKDecoder::accept(const std::uint8_t* data, std::size_t size) {
    return newest.offer(data, size);
}

void KKDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const KKMotion* fresh = newest.take();
    // No test for a repeated message: every tick with one gives an output.
    if (!fresh || !records.push(*fresh))
        return;
    const KKMotion& current = records.current;
    const KKMotion& previous = records.previous;

    SourceOutput next;
    beginValidOutput(next);
    if ((current.velocity - previous.velocity).lengthSquared() > 1.0f)
        requestHold(next, 1.0f);
    const GPVector3& a = current.acceleration;
    next.trajectory = GPVector3(a.y, a.x, a.z) * -metresPerSecondSquaredToG;
    next.attitude = tiltOf(rotationZXY(-current.yaw, -current.pitch, -current.roll));

    const GPVector3& angles = unwrapper.update(GPVector3(-current.pitch, -current.roll, current.yaw));
    // -1: the filter reads the performance counter, as the messages carry no time.
    angleFilter.applyFilter(-1.0, angles);
    requestFilterHold(next, angleFilter.getState());
    next.handling = angleFilter.getAcceleration().cross(handlingLever) * metresPerSecondSquaredToG;
    next.fx.setZero();
    commitOutput(next, output);
}

void KKDecoder::reset() {
    newest.clear();
    records.clear();
}

}  // namespace Source::KK
