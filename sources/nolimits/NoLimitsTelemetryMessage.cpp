#include "sources/nolimits/NoLimitsTelemetryMessage.h"

#include <cstring>

namespace Source::NoLimits {

using core::matrix::GPVector3;
using core::matrix::Matrix4;

namespace {

constexpr std::uint8_t startLetter = 'N';
constexpr std::uint8_t endLetter = 'L';
constexpr std::size_t typeOffset = 1;
constexpr std::size_t dataSizeOffset = 7;
constexpr std::size_t speedOffset = 41;
constexpr std::size_t positionOffset = 45;
constexpr std::size_t quaternionOffset = 57;
constexpr std::size_t gForceOffset = 73;

std::uint16_t bigEndian16(const std::uint8_t* data) {
    return static_cast<std::uint16_t>((data[0] << 8) | data[1]);
}

float bigEndianFloat(const std::uint8_t* data) {
    const std::uint32_t bits = (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) |
                               (std::uint32_t{data[2]} << 8) | std::uint32_t{data[3]};
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

std::array<std::uint8_t, NoLimitsTelemetryMessage::requestSize> NoLimitsTelemetryMessage::request() {
    return {startLetter, 0, requestType, 0, 0, 0, 0, 0, 0, endLetter};
}

bool NoLimitsTelemetryMessage::decodeReply(const std::uint8_t* data, std::size_t size, NoLimitsSample& sample) {
    if (data == nullptr || size != replySize || data[0] != startLetter || data[replySize - 1] != endLetter ||
        bigEndian16(data + typeOffset) != replyType || bigEndian16(data + dataSizeOffset) != replyDataSize) {
        return false;
    }
    const auto at = [data](std::size_t offset, int index) { return bigEndianFloat(data + offset + 4 * index); };
    sample.speed = at(speedOffset, 0);
    sample.pose = pose(at(quaternionOffset, 0), at(quaternionOffset, 1), at(quaternionOffset, 2),
                       at(quaternionOffset, 3), at(positionOffset, 0), at(positionOffset, 1), at(positionOffset, 2));
    sample.gForce = GPVector3(at(gForceOffset, 0), at(gForceOffset, 1), at(gForceOffset, 2));
    return true;
}

Matrix4 NoLimitsTelemetryMessage::pose(float x, float y, float z, float w, float px, float py, float pz) {
    return Matrix4(GPVector3(w * w + x * x - y * y - z * z, 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f),
                   GPVector3(2.0f * (x * y - w * z), w * w - x * x + y * y - z * z, 2.0f * (y * z + w * x), 0.0f),
                   GPVector3(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), w * w - x * x - y * y + z * z, 0.0f),
                   GPVector3(px, py, pz, x * x + y * y + z * z + w * w));
}

}  // namespace Source::NoLimits
