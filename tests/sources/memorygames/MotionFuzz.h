#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"

// Drives the memory-reading sources' maths from fuzz inputs.
namespace memorytest {

inline bool finite(const core::matrix::GPVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A valid record holds finite numbers only, and a hold time that is not negative.
inline bool plausible(const Source::SourceOutput& output) {
    if (!output.valid) {
        return true;
    }
    return finite(output.trajectory) && finite(output.handling) && finite(output.attitude) && finite(output.fx) &&
           std::isfinite(output.holdTime) && output.holdTime >= 0.0f;
}

// Cuts a fuzz input into steps of a source's blocks. Each step begins with a control byte:
// bit 0 starts the source afresh (reset is called), bit 1 repeats the previous blocks, bit 2
// patches one float of them (an index byte and four bytes follow), and otherwise a whole
// new set of blocks follows. step(blocks) is called for every step that has its bytes.
template <typename Blocks, typename Reset, typename Step>
void forEachStep(const std::uint8_t* data, std::size_t size, Reset&& reset, Step&& step) {
    Blocks blocks;
    std::memset(&blocks, 0, sizeof blocks);
    while (size > 0) {
        const std::uint8_t control = data[0];
        ++data;
        --size;
        if (control & 1u) {
            reset();
        }
        if (control & 2u) {
            // The same blocks again.
        } else if (control & 4u) {
            if (size < 5) {
                return;
            }
            const std::size_t floats = sizeof blocks / sizeof(float);
            std::memcpy(reinterpret_cast<std::uint8_t*>(&blocks) + (data[0] % floats) * sizeof(float), data + 1, 4);
            data += 5;
            size -= 5;
        } else {
            if (size < sizeof blocks) {
                return;
            }
            std::memcpy(&blocks, data, sizeof blocks);
            data += sizeof blocks;
            size -= sizeof blocks;
        }
        step(static_cast<const Blocks&>(blocks));
    }
}

// For fuzz targets: a record that is not plausible is a fault worth a crash.
inline void checkOutput(const Source::SourceOutput& output) {
    if (!plausible(output)) {
        std::abort();
    }
}

}  // namespace memorytest
