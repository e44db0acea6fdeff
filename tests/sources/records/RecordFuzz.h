#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sources/interface/SourceOutput.h"
#include "tests/support/DatagramFuzz.h"

namespace recordtest {

// Runs the decoder of a published Record over a fuzz input, one tick for each piece of it:
// a piece is a record's first bytes, the rest zero, as a copy from a shorter view would
// be; a control byte with bit 1 set also starts a new connection. Every valid output must
// be finite.
template <typename Record, typename Decoder>
void runRecords(Decoder& decoder, const std::uint8_t* data, std::size_t size) {
    Source::SourceOutput output;
    decoder.reset();
    fuzzsupport::forEachDatagram(
        data, size, sizeof(Record),
        [&](const std::vector<std::uint8_t>& piece, std::uint8_t control) {
            Record record{};
            if (!piece.empty()) {
                std::memcpy(&record, piece.data(), piece.size());
            }
            decoder.produce(record, output);
            fuzzsupport::checkOutput(output);
            if (control & 2) {
                decoder.reset();
            }
        },
        [] {});
}

}  // namespace recordtest
