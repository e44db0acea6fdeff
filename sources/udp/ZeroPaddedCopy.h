#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/udp/ByteReader.h"

namespace Source {

// The first Size bytes of a received block. Bytes past the end of a shorter block read 0,
// never what an earlier, longer one left behind.
template <std::size_t Size>
class ZeroPaddedCopy {
public:
    void assign(const std::uint8_t* data, std::size_t size) {
        const std::size_t count = data ? std::min(size, Size) : 0;
        if (count > 0)
            std::memcpy(bytes.data(), data, count);
        std::fill(bytes.begin() + count, bytes.end(), std::uint8_t(0));
    }

    ByteReader reader() const { return ByteReader(bytes.data(), Size); }
    const std::uint8_t* data() const { return bytes.data(); }
    static constexpr std::size_t size() { return Size; }

private:
    std::array<std::uint8_t, Size> bytes{};
};

}  // namespace Source
