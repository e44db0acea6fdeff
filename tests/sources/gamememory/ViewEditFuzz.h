#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sources/interface/SourceOutput.h"
#include "tests/support/DatagramFuzz.h"

namespace gamememoryfuzz {

// Cuts a fuzz input into edits of a game's view: each edit is a two-byte offset (modulo the
// view's size), a length byte and that many bytes written into the view, followed by a
// control byte handed to tick. Starting from a valid view lets the fuzzer reach the states
// behind the games' version and state fields.
template <typename Tick>
void forEachEdit(std::vector<std::uint8_t>& view, const std::uint8_t* data, std::size_t size, Tick&& tick) {
    std::size_t at = 0;
    while (at + 4 <= size && !view.empty()) {
        const std::size_t offset = (data[at] | (std::size_t(data[at + 1]) << 8)) % view.size();
        std::size_t length = data[at + 2];
        at += 3;
        if (length > size - at)
            length = size - at;
        for (std::size_t i = 0; i < length && offset + i < view.size(); ++i)
            view[offset + i] = data[at + i];
        at += length;
        if (at >= size)
            break;
        tick(data[at++]);
    }
}

// Calls decode(view, length, control, output) after every edit, with the view cut to the
// length the control byte gives (the whole view for odd bytes), and checks the output.
template <typename Decode>
void decodeAfterEveryEdit(std::vector<std::uint8_t>& view, const std::uint8_t* data, std::size_t size,
                          Decode&& decode) {
    auto* output = new Source::SourceOutput;
    forEachEdit(view, data, size, [&](std::uint8_t control) {
        const std::size_t length = control & 1 ? view.size() : view.size() * control / 256;
        decode(view.data(), length, control, *output);
        fuzzsupport::checkOutput(*output);
    });
    delete output;
}

}  // namespace gamememoryfuzz
