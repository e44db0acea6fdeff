#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// NoLimits 2 telemetry replies written byte by byte at the offsets of the server's telemetry
// message (big-endian), for the NoLimits tests and the fake telemetry server.
namespace nolimitstest {

struct Telemetry {
    float speed = 0.0f;
    float position[3] = {0, 0, 0};
    float quaternion[4] = {0, 0, 0, 1};  // x, y, z, w
    float gForce[3] = {0, 1, 0};
};

inline void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
    }
}

// The 86-byte reply: 'N', type 6, request number, data length 76, the data, 'L'.
inline std::vector<std::uint8_t> reply(const Telemetry& t, std::uint32_t requestNumber = 0) {
    std::vector<std::uint8_t> bytes(86, 0);
    bytes[0] = 'N';
    bytes[1] = 0;
    bytes[2] = 6;
    for (int i = 0; i < 4; ++i) {
        bytes[3 + i] = static_cast<std::uint8_t>(requestNumber >> (24 - 8 * i));
    }
    bytes[7] = 0;
    bytes[8] = 76;
    // The data begins with fields the source does not read.
    for (std::size_t i = 9; i < 41; ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA5 ^ i);
    }
    putBigEndian(bytes, 41, t.speed);
    for (int i = 0; i < 3; ++i) {
        putBigEndian(bytes, 45 + 4 * i, t.position[i]);
        putBigEndian(bytes, 73 + 4 * i, t.gForce[i]);
    }
    for (int i = 0; i < 4; ++i) {
        putBigEndian(bytes, 57 + 4 * i, t.quaternion[i]);
    }
    bytes[85] = 'L';
    return bytes;
}

}  // namespace nolimitstest
