#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sources/nolimits/NoLimitsSample.h"

namespace Source::NoLimits {

// NoLimits 2's telemetry server speaks in messages framed by 'N' and 'L', multi-byte
// fields big-endian: a type (uint16), a request number (uint32), the data's length (uint16)
// and the data. The source asks for one telemetry message at a time.
class NoLimitsTelemetryMessage {
public:
    static constexpr std::size_t requestSize = 10;
    static constexpr std::size_t replySize = 86;
    static constexpr std::uint16_t requestType = 5;
    static constexpr std::uint16_t replyType = 6;
    static constexpr std::uint16_t replyDataSize = 76;

    // The request for one telemetry message (request number 0, no data).
    static std::array<std::uint8_t, requestSize> request();

    // A telemetry reply of exactly replySize bytes with its framing (the letters, its type
    // and its data length) into a sample, the pose built from the rotation quaternion and
    // the position. False for anything else: a stream can put the tail of one reply and the
    // head of the next into one receive.
    static bool decodeReply(const std::uint8_t* data, std::size_t size, NoLimitsSample& sample);

    // The pose of a rotation quaternion (x, y, z, w) at a position; for a unit quaternion
    // rows 0 to 2 are the columns of its rotation matrix, and the fourth lane of row 3 is
    // the squared length.
    static core::matrix::Matrix4 pose(float x, float y, float z, float w, float px, float py, float pz);
};

}  // namespace Source::NoLimits
