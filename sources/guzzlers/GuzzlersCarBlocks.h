#pragma once

#include <cstdint>

namespace Source::Guzzlers {

// Where Gas Guzzlers 1.8.0.0 keeps the car's world matrix, and the matrix as the source
// copies it (little-endian floats).
struct GuzzlersCarBlocks {
    // From the base of the game's "Engine.dll" plus the start offset, three pointer levels.
    static constexpr const wchar_t* moduleName = L"Engine.dll";
    static constexpr std::int64_t startOffset = 0x3B61F0;
    static constexpr unsigned levels = 3;
    static constexpr std::int64_t levelOffsets[3] = {0x274, 0x288, 0x17C};

    // Rows R0 to R3: rows 0 to 2 the car's axes, the first three floats of R3 its position (m).
    float matrix[16];
};

}  // namespace Source::Guzzlers
