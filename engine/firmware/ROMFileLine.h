#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Morva {

// One program line of a ROM file: where its data goes and the checksum the seat's boot
// loader must answer for it.
struct ROMFileLine {
    // The boot loader programs no address below this, and at most this many bytes a line
    // (what fits behind the address and count in one report).
    static constexpr std::uint32_t minimumAddress = 0x1000;
    static constexpr std::size_t maximumDataCount = 56;

    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;
    std::uint8_t checksum = 0;

    bool isProgrammable() const { return address >= minimumAddress && data.size() <= maximumDataCount; }
};

}  // namespace Morva
