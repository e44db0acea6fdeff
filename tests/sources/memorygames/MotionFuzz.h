#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/interface/SourceOutput.h"
#include "tests/support/DatagramFuzz.h"

// Cuts fuzz inputs into the blocks that the memory-reading sources' maths take.
namespace memorytest {

// Cuts a fuzz input into steps of a source's blocks. Each step begins with a control byte:
// bit 0 starts the source afresh (reset is called), bit 1 repeats the previous blocks, bit 2
// patches one float of them (an index byte and four bytes follow), and otherwise a new set
// of blocks follows. step(blocks) is called for every step that has its bytes.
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
            // A short input's last step overwrites only the first bytes of the blocks.
            const std::size_t count = size < sizeof blocks ? size : sizeof blocks;
            std::memcpy(&blocks, data, count);
            data += count;
            size -= count;
        }
        step(static_cast<const Blocks&>(blocks));
    }
}

// Runs a source's maths, update(blocks, output), over the steps of a fuzz input, checking
// every output.
template <typename Blocks, typename Motion>
void runMotion(Motion& motion, const std::uint8_t* data, std::size_t size) {
    Source::SourceOutput output;
    forEachStep<Blocks>(
        data, size, [&] { motion.reset(); },
        [&](const Blocks& blocks) {
            motion.update(blocks, output);
            fuzzsupport::checkOutput(output);
        });
}

}  // namespace memorytest
