#pragma once

#include <cstdint>

namespace Source::ScaniaTruck {

// Where Scania Truck Simulator 1.6.1 keeps the truck's state, and the state as the source
// copies it (little-endian floats).
struct ScaniaTruckBlocks {
    // The truck object: a chain of four links from the main module.
    static constexpr std::uint32_t truckChainStart = 0x59C434;
    static constexpr std::uint32_t truckChainOffsets[4] = {0x2C, 0x40, 0x28, 0};
    // The engine's rpm: a chain of three links from the main module, straight to the float.
    static constexpr std::uint32_t rpmChainStart = 0x59A7BC;
    static constexpr std::uint32_t rpmChainOffsets[3] = {0xA8, 0x7F8, 0x1E4};
    // Offsets in the truck object.
    static constexpr std::uint32_t matrixOffset = 16;
    static constexpr std::uint32_t velocityOffset = 320;
    static constexpr std::uint32_t accelerationOffset = 432;
    static constexpr std::uint32_t angularVelocityOffset = 160;

    // Rows R0 to R3; the first three floats of R3 are the position (m).
    float matrix[16];
    float velocity[4];         // m/s, x, y and z used
    float acceleration[4];     // m/s², x, y and z used; y carries gravity
    float angularVelocity[4];  // rad/s, x, y and z used
    float rpm;
};

}  // namespace Source::ScaniaTruck
