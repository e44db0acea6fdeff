#pragma once

#include <cstdint>

namespace Source::WRC4 {

// Where WRC 4 keeps the car's record, and the record as the source copies it
// (little-endian floats).
struct WRC4CarBlocks {
    // The car record: a chain of five links from the base of the game's "Engine.dll".
    static constexpr std::uint32_t chainStart = 0x47AEEC;
    static constexpr std::uint32_t chainOffsets[5] = {12, 164, 48, 8, 16};
    // Offsets in the record.
    static constexpr std::uint32_t timeStampOffset = 0;
    static constexpr std::uint32_t matrixOffset = 16;

    float timeStamp;  // s
    // Rows R0 to R3: rows 0 to 2 the car's axes, the first three floats of R3 its position (m).
    float matrix[16];
};

}  // namespace Source::WRC4
