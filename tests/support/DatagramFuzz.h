#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/matrix/Finite.h"
#include "sources/interface/SourceOutput.h"

namespace fuzzsupport {

// Cuts a fuzz input into datagrams: each begins with a two-byte length (modulo limit) and a
// control byte; tick is called after every datagram whose control byte is odd.
template <typename Accept, typename Tick>
void forEachDatagram(const std::uint8_t* data, std::size_t size, std::size_t limit, Accept&& accept, Tick&& tick) {
    std::vector<std::uint8_t> datagram;
    while (size >= 3) {
        const std::size_t wanted = (data[0] | (std::size_t(data[1]) << 8)) % (limit + 1);
        const std::uint8_t control = data[2];
        data += 3;
        size -= 3;
        const std::size_t length = wanted < size ? wanted : size;
        datagram.assign(data, data + length);
        data += length;
        size -= length;
        accept(datagram, control);
        if (control & 1)
            tick();
    }
    tick();
}

// A valid record must hold finite numbers only; anything else is a fault worth a crash.
inline void checkOutput(const Source::SourceOutput& output) {
    if (!output.valid)
        return;
    if (!isFinite(output.trajectory) || !isFinite(output.handling) || !isFinite(output.attitude) ||
        !isFinite(output.fx) || !std::isfinite(output.holdTime) || output.holdTime < 0.0f)
        std::abort();
}

// Runs a decoder over the datagrams of a fuzz input, checking the output of every tick.
template <typename Decoder>
void runDecoder(Decoder& decoder, const std::uint8_t* data, std::size_t size, std::size_t limit) {
    Source::SourceOutput output;
    forEachDatagram(
        data, size, limit,
        [&](const std::vector<std::uint8_t>& datagram, std::uint8_t) {
            decoder.accept(datagram.data(), datagram.size());
        },
        [&] {
            decoder.computeOutput(output);
            checkOutput(output);
        });
}

}  // namespace fuzzsupport
