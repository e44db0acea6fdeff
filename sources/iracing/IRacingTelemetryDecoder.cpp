#include "sources/iracing/IRacingTelemetryDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "core/matrix/Finite.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::IRacing {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

struct VariableName {
    const char* name;
    std::size_t readSize;
};

// In the order of the lookup: the first one missing ends it.
constexpr VariableName variableNames[] = {
    {"SessionTime", 8}, {"IsOnTrack", 1}, {"LatAccel", 4},  {"LongAccel", 4}, {"VertAccel", 4},
    {"Yaw", 4},         {"Pitch", 4},     {"Roll", 4},      {"YawRate", 4},   {"PitchRate", 4},
    {"RollRate", 4},    {"VelocityX", 4}, {"VelocityY", 4}, {"VelocityZ", 4},
};

}  // namespace

IRacingTelemetryDecoder::IRacingTelemetryDecoder(const GPVector3& lever) : lever(lever) {
    std::fill(std::begin(offsets), std::end(offsets), -1);
}

bool IRacingTelemetryDecoder::locate(const IRacingTelemetryReader& reader, const std::uint8_t* view, std::size_t size) {
    static_assert(sizeof variableNames / sizeof variableNames[0] == variableCount, "one name per variable");
    haveSample = false;
    havePrevious = false;
    fresh = false;
    std::fill(std::begin(offsets), std::end(offsets), -1);
    for (int i = 0; i < variableCount; ++i) {
        offsets[i] = reader.variableOffset(view, size, variableNames[i].name, variableNames[i].readSize);
        if (offsets[i] < 0)
            return false;
    }
    return true;
}

void IRacingTelemetryDecoder::takeSample(const std::vector<std::uint8_t>& data) {
    fresh = false;
    if (offsets[VelocityZ] < 0)
        return;
    ByteReader reader(data.data(), data.size());
    Sample next;
    next.time = reader.f64(static_cast<std::size_t>(offsets[SessionTime]));
    next.onTrack = reader.u8(static_cast<std::size_t>(offsets[IsOnTrack]));
    // A sample with a value that is no finite number is dropped, so that it spoils neither
    // this tick nor the next one.
    float v[variableCount] = {};
    for (int i = LatAccel; i < variableCount; ++i) {
        v[i] = reader.f32(static_cast<std::size_t>(offsets[i]));
    }
    if (!std::isfinite(next.time) || !core::matrix::allFinite(v + LatAccel, variableCount - LatAccel)) {
        MORVA_LOG_WARNING("Source::IRacing::IRacingSourceDevice2::getOutput", "Telemetry not finite");
        return;
    }
    next.lateral = v[LatAccel];
    next.longitudinal = v[LongAccel];
    next.vertical = v[VertAccel];
    next.yaw = v[Yaw];
    next.pitch = v[Pitch];
    next.roll = v[Roll];
    next.yawRate = v[YawRate];
    next.pitchRate = v[PitchRate];
    next.rollRate = v[RollRate];
    next.vx = v[VelocityX];
    next.vy = v[VelocityY];
    next.vz = v[VelocityZ];
    if (haveSample) {
        previous = current;
        havePrevious = true;
    }
    current = next;
    haveSample = true;
    fresh = havePrevious && current.time - previous.time > 0.01;
}

void IRacingTelemetryDecoder::computeOutput(SourceOutput& output) {
    beginOutput(output);
    const bool wasFresh = fresh;
    fresh = false;
    if (!wasFresh || current.onTrack == 0 || !compute(output))
        output.valid = false;
}

bool IRacingTelemetryDecoder::compute(SourceOutput& output) const {
    SourceOutput out;
    beginValidOutput(out);
    const float dt = static_cast<float>(current.time - previous.time);
    if (dt <= 0.0f || dt > 0.125f)
        requestHold(out, 1.0f);

    const core::matrix::Matrix4 m = GameMemory::rotationZXY(-current.yaw, current.pitch, -current.roll);
    GPVector3 trajectory = GPVector3(current.lateral, -current.longitudinal, -current.vertical) * perG;

    const GPVector3 alpha = GPVector3(current.pitchRate - previous.pitchRate, -(current.rollRate - previous.rollRate),
                                      -(current.yawRate - previous.yawRate)) /
                            dt;
    if (alpha.lengthSquared() > 10000.0f)
        requestHold(out, 0.1f);
    out.handling = alpha.cross(lever) * perG;

    // Drift: while the car slides, part of the lateral force is taken away, growing with the
    // square of the drift angle beyond a dead band of one degree.
    GPVector3 velocity(current.vx, current.vy, current.vz);
    if (velocity.length() > 10.0f) {
        velocity.normalize();
        float s = -velocity.y * 180.0f / 3.14159f;
        s = s > 0.0f ? std::max(s, 1.0f) - 1.0f : std::min(s, -1.0f) + 1.0f;
        s = std::clamp(s * 0.25f, -1.0f, 1.0f);
        const float k = s < 0.0f ? -(s * s) : s * s;
        const float c = std::max(std::fabs(trajectory.x), 0.2f) * 0.75f * k;
        if (trajectory.x * c > 0.0f)
            trajectory.x -= c;
    }

    const GPVector3 g = GameMemory::gravity(m);
    out.attitude = GameMemory::tilt(g);
    out.trajectory = trajectory - g;
    out.fx.setZero();
    // Finite values can still overflow.
    if (!GameMemory::isFinite(out)) {
        MORVA_LOG_WARNING("Source::IRacing::IRacingSourceDevice2::getOutput", "Telemetry not finite");
        return false;
    }
    output = out;
    return true;
}

}  // namespace Source::IRacing
