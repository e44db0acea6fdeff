#pragma once

#include <cstdint>

namespace Source::NFSS {

// The fields of NFS Shift's car object that the source reads, copied as the game stores
// them (little-endian floats), with their offsets in the object.
struct NFSSCarBlocks {
    static constexpr std::uint32_t timeStampOffset = 124;
    static constexpr std::uint32_t positionOffset = 16;
    static constexpr std::uint32_t velocityOffset = 32;
    static constexpr std::uint32_t accelerationOffset = 80;
    static constexpr std::uint32_t angularVelocityOffset = 112;
    static constexpr std::uint32_t orientationOffset = 96;

    float timeStamp;
    float position[3];         // m
    float velocity[3];         // m/s
    float acceleration[3];     // m/s²
    float angularVelocity[3];  // rad/s
    float orientation[4];      // quaternion q0 (scalar part), q1, q2, q3
};

}  // namespace Source::NFSS
