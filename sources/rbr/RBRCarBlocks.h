#pragma once

#include <cstdint>

namespace Source::RBR {

// The parts of Richard Burns Rally's car object that the source reads, each copied as the
// game stores it (little-endian floats), with their offsets in the object.
struct RBRCarBlocks {
    static constexpr std::uint32_t positionOffset = 320;
    static constexpr std::uint32_t velocityOffset = 448;
    static constexpr std::uint32_t accelerationOffset = 560;
    // Read with the rest and not used.
    static constexpr std::uint32_t reservedOffset = 256;
    static constexpr std::uint32_t orientationOffset = 272;
    static constexpr std::uint32_t angularVelocityOffset = 400;

    float position[3];      // m
    float velocity[3];      // m/s
    float acceleration[3];  // m/s²
    std::uint8_t reserved[16];
    // Row r of the orientation matrix is orientation[3r] to orientation[3r + 2]; the last
    // seven floats are not used.
    float orientation[16];
    float angularVelocity[3];  // rad/s
};

}  // namespace Source::RBR
