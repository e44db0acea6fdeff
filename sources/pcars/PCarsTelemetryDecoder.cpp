#include "sources/pcars/PCarsTelemetryDecoder.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::PCars {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

constexpr std::size_t versionOffset = 0;
constexpr std::size_t gameStateOffset = 8;
constexpr std::size_t viewedParticipantOffset = 20;
constexpr std::size_t participantCountOffset = 24;
constexpr std::size_t firstParticipantPositionOffset = 96;
constexpr std::size_t participantSize = 100;

constexpr std::uint32_t gameExited = 0;
constexpr std::uint32_t gamePlaying = 2;

}  // namespace

const PCarsLayout PCarsLayout::version5 = {5, 6844, 6848, 6904, 6940, 6952, 6952 + 12};
const PCarsLayout PCarsLayout::version9 = {9, 6848, 6852, 6908, 6944, 6956, 6956 + 12};

const PCarsLayout* PCarsLayout::find(const std::uint8_t* view, std::size_t size) {
    ByteReader reader(view, size);
    const std::uint32_t version = reader.u32(versionOffset);
    for (const PCarsLayout* layout : {&version5, &version9}) {
        if (reader.ok() && version == layout->version && size >= layout->minimumSize)
            return layout;
    }
    return nullptr;
}

PCarsTelemetryDecoder::PCarsTelemetryDecoder(const GPVector3& lever) : lever(lever) {}

void PCarsTelemetryDecoder::start(const PCarsLayout& startLayout) {
    layout = &startLayout;
    haveSample = false;
    havePrevious = false;
}

PCarsTelemetryDecoder::Tick PCarsTelemetryDecoder::decode(const std::uint8_t* view, std::size_t size,
                                                          SourceOutput& output) {
    beginOutput(output);
    ByteReader reader(view, size < layout->minimumSize ? size : layout->minimumSize);
    const std::uint32_t state = reader.u32(gameStateOffset);
    if (state == gameExited)
        return Tick::GameExited;
    if (reader.u32(versionOffset) != layout->version || size < layout->minimumSize)
        return Tick::LayoutChanged;
    if (reader.f32(layout->engineRpm) == 0.0f || state != gamePlaying) {
        output.valid = false;
        return Tick::Output;
    }
    Sample next = current;
    next.speed = reader.f32(layout->speed);
    // Only an index that names one of the listed participants gives a position; -1 is the
    // game's own "none".
    const std::int32_t viewed = reader.i32(viewedParticipantOffset);
    const std::int32_t count = reader.i32(participantCountOffset);
    const std::int64_t listed = std::min<std::int64_t>(count, maximumParticipants);
    next.positionValid = viewed >= 0 && viewed < listed;
    if (next.positionValid)
        next.position =
            readVector3(reader, firstParticipantPositionOffset + participantSize * static_cast<std::size_t>(viewed));
    next.orientation = readVector3(reader, layout->orientation);
    next.acceleration = readVector3(reader, layout->localAcceleration);
    next.angularVelocity = readVector3(reader, layout->angularVelocity);
    // A record with a field that is no finite number is dropped, so that it spoils neither
    // this tick nor the next one.
    if (!std::isfinite(next.speed) || !isFinite(next.position) || !isFinite(next.orientation) ||
        !isFinite(next.acceleration) || !isFinite(next.angularVelocity)) {
        MORVA_LOG_WARNING("Source::PCars::PCarsSourceDevice::getOutput", "Telemetry not finite");
        output.valid = false;
        return Tick::Output;
    }
    if (haveSample) {
        previous = current;
        havePrevious = true;
    }
    current = next;
    haveSample = true;
    if (!havePrevious || !compute(output))
        output.valid = false;
    return Tick::Output;
}

bool PCarsTelemetryDecoder::compute(SourceOutput& output) const {
    const bool positions = current.positionValid && previous.positionValid;
    const float d = (current.position - previous.position).length();
    // The game has not advanced.
    if (positions && d == 0.0f)
        return false;
    SourceOutput out;
    beginValidOutput(out);
    if (positions && d > 10.0f)
        requestHold(out, 1.0f);
    out.trajectory = GPVector3(current.acceleration.x, current.acceleration.z, -current.acceleration.y) * perG;
    if (previous.speed > 1.0f && positions) {
        const float dt = d / previous.speed;
        const GPVector3 w = current.angularVelocity - previous.angularVelocity;
        const GPVector3 alpha = GPVector3(w.x, w.z, -w.y) / dt;
        out.handling = alpha.cross(lever) * perG;
    }
    const float a = static_cast<float>(std::sin(static_cast<double>(current.orientation.z)));
    const float b = static_cast<float>(std::sin(static_cast<double>(current.orientation.x)));
    out.attitude = GPVector3(a, -b, -(a * a + b * b));
    // Finite fields can still overflow.
    if (!GameMemory::isFinite(out)) {
        MORVA_LOG_WARNING("Source::PCars::PCarsSourceDevice::getOutput", "Telemetry not finite");
        return false;
    }
    output = out;
    return true;
}

}  // namespace Source::PCars
