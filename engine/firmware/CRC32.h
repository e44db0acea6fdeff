#pragma once

#include <cstddef>
#include <cstdint>

namespace Morva {

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320, initial value and final
// exclusive-or 0xFFFFFFFF), byte by byte from a table each object builds once.
class CRC32 {
public:
    CRC32();

    // The CRC of the bytes; 0 for none.
    std::uint32_t compute(const std::uint8_t* bytes, std::size_t length) const;

private:
    std::uint32_t table[256];
};

}  // namespace Morva
