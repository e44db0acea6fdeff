#include "sources/rrre/RRRETelemetryDecoder.h"

#include "core/log/Log.h"
#include "sources/gamememory/VehicleMaths.h"
#include "sources/udp/MotionFields.h"
#include "sources/udp/ByteReader.h"
#include "sources/interface/HoldRequest.h"

namespace Source::RRRE {

using core::matrix::GPVector3;
using GameMemory::perG;

namespace {

constexpr std::size_t angularAccelerationOffset = 216;  // three doubles
constexpr std::size_t activityOffset = 1340;
constexpr std::size_t orientationOffset = 1372;
constexpr std::size_t localAccelerationOffset = 1384;

}  // namespace

RRRETelemetryDecoder::RRRETelemetryDecoder(const GPVector3& lever) : lever(lever) {}

void RRRETelemetryDecoder::decode(const std::uint8_t* view, std::size_t size, SourceOutput& output) const {
    beginOutput(output);
    ByteReader reader(view, size);
    const float activity = reader.f32(activityOffset);
    if (!reader.has(0, minimumSize) || activity == 0.0f || activity == -1.0f) {
        output.valid = false;
        return;
    }
    SourceOutput out;
    beginValidOutput(out);
    const GPVector3 acceleration = readVector3(reader, localAccelerationOffset);
    out.trajectory = GPVector3(acceleration.x, acceleration.z, -acceleration.y) * perG;

    // The angles a, b and c.
    const GPVector3 o = readVector3(reader, orientationOffset);
    const core::matrix::Matrix4 m = GameMemory::rotationZXY(-o.y, -o.x, -o.z);

    const GPVector3 angular(-static_cast<float>(reader.f64(angularAccelerationOffset)),
                            -static_cast<float>(reader.f64(angularAccelerationOffset + 16)),
                            static_cast<float>(reader.f64(angularAccelerationOffset + 8)));
    out.handling = angular.cross(lever) * perG;
    out.attitude = GameMemory::tilt(GameMemory::gravity(m));
    if (!GameMemory::isFinite(out)) {
        MORVA_LOG_WARNING("Source::RRRE::RRRE_SourceDevice::getOutput", "Telemetry not finite");
        output.valid = false;
        return;
    }
    output = out;
}

}  // namespace Source::RRRE
