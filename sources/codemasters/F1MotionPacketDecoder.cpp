#include "sources/codemasters/F1MotionPacketDecoder.h"

#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/udp/ByteReader.h"
#include "sources/udp/MotionFields.h"
#include "sources/interface/HoldRequest.h"

namespace Source::CodeMasters {

using core::matrix::GPVector3;

const MotionPacketLayout MotionPacketLayout::f12020 = {
    1464, 2020, 2022, 5, 14, 22, 24, "Source::CodeMasters::F12020SourceDevice::getOutput"};
const MotionPacketLayout MotionPacketLayout::f12023 = {
    1349, 2023, 2023, 6, 15, 27, 29, "Source::CodeMasters::F12023SourceDevice::getOutput"};

namespace {

// Offsets inside one car entry.
constexpr std::size_t positionOffset = 0;
constexpr std::size_t velocityOffset = 12;
constexpr std::size_t forwardOffset = 24;
constexpr std::size_t rightOffset = 30;

GPVector3 directionAt(ByteReader& reader, std::size_t offset) {
    return GPVector3(reader.i16(offset) / 32767.0f, reader.i16(offset + 2) / 32767.0f,
                     reader.i16(offset + 4) / 32767.0f);
}

}  // namespace

F1MotionPacketDecoder::F1MotionPacketDecoder(const MotionPacketLayout& layout, const GPVector3& handlingLever)
    : handlingLever(handlingLever), layout(layout) {}

bool F1MotionPacketDecoder::accept(const std::uint8_t* data, std::size_t size) {
    if (size < layout.minimumLength || layout.minimumLength > maximumRecordLength)
        return false;
    ByteReader reader(data, layout.minimumLength);
    const std::uint16_t format = reader.u16(0);
    if (format < layout.firstFormat || format > layout.lastFormat)
        return false;
    if (reader.u8(layout.packetIdOffset) != 0)
        return false;
    const std::size_t car = reader.u8(layout.playerCarIndexOffset);
    if (car >= carCount)
        return false;
    const float time = reader.f32(layout.sessionTimeOffset);
    const std::size_t entry = layout.firstCarOffset + carEntrySize * car;
    if (!std::isfinite(time) || !isFinite(readVector3(reader, entry + positionOffset)) ||
        !isFinite(readVector3(reader, entry + velocityOffset)) || !reader.ok())
        return false;

    // A datagram that repeats the current session time only replaces the current record.
    if (time != sessionTime(current)) {
        MORVA_LOG_WARNING(layout.location, "Session Time: " << time);
        previous = current;
        hasPreviousRecord = true;
    }
    std::memcpy(current.data(), data, layout.minimumLength);
    hasCurrentRecord = true;
    newData = hasPreviousRecord && sessionTime(current) * sessionTime(previous) != 0.0f;
    return true;
}

float F1MotionPacketDecoder::sessionTime(const Record& record) const {
    ByteReader reader(record.data(), layout.minimumLength);
    return reader.f32(layout.sessionTimeOffset);
}

CarSample F1MotionPacketDecoder::carSample(const Record& record, std::size_t car) const {
    ByteReader reader(record.data(), layout.minimumLength);
    const std::size_t entry = layout.firstCarOffset + carEntrySize * car;
    CarSample sample;
    sample.time = reader.f32(layout.sessionTimeOffset);
    sample.position = readVector3(reader, entry + positionOffset);
    sample.velocity = readVector3(reader, entry + velocityOffset);
    sample.forward = directionAt(reader, entry + forwardOffset);
    sample.lateral = directionAt(reader, entry + rightOffset);
    return sample;
}

void F1MotionPacketDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    if (!newData) {
        output.valid = false;
        return;
    }
    // The player's car of the newest record, in both records.
    ByteReader header(current.data(), layout.minimumLength);
    const std::size_t car = header.u8(layout.playerCarIndexOffset);
    const CarSample now = carSample(current, car);
    const CarSample before = carSample(previous, car);
    const bool moving = now.velocity.lengthSquared() > 1.0f;
    computeF1Output(now, before, moving, rates, handlingLever, F1TimeRule::MotionPacket, layout.location, output);
}

void F1MotionPacketDecoder::reset() {
    current.fill(0);
    previous.fill(0);
    hasCurrentRecord = false;
    hasPreviousRecord = false;
    newData = false;
    rates.clear();
}

}  // namespace Source::CodeMasters
