#pragma once

#include <cstddef>

namespace Plugin::KartRacingPro {

// The plug-in's private copy of the kart data block of RunTelemetry. The host's block may
// be shorter than the kart data: only the bytes it has are read.
class KartDataCopy {
public:
    static constexpr std::size_t size = 176;

    // Copies min(blockSize, 176) bytes and zeroes the rest; a null block or a size of 0 or
    // less copies nothing and leaves the copy as it was.
    void copy(const void* block, int blockSize);
    const unsigned char* bytes() const { return buffer; }

private:
    unsigned char buffer[size] = {};
};

}  // namespace Plugin::KartRacingPro
