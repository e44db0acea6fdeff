#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/matrix/GPVector3.h"
#include "core/records/RFactorTelemetry.h"
#include "sources/interface/SourceOutput.h"

namespace fuzzsupport {

// Feeds a decoder of the shared record arbitrary records: each 128-byte chunk is the
// tick's copy of the record (92 bytes) and the orientation read again from the view (36
// bytes); a chunk starting with 0xEE also reconnects.
template <typename Decoder>
void decodeRecords(const std::uint8_t* data, std::size_t size, const core::matrix::GPVector3& lever) {
    auto* decoder = new Decoder(lever);
    auto* out = new Source::SourceOutput;
    for (std::size_t at = 0; at < size; at += 128) {
        unsigned char chunk[128] = {};
        std::memcpy(chunk, data + at, size - at < sizeof chunk ? size - at : sizeof chunk);
        RFactorTelemetry record;
        float orientation[9];
        std::memcpy(&record, chunk, sizeof record);
        std::memcpy(orientation, chunk + sizeof record, sizeof orientation);
        decoder->decode(record, orientation, *out);
        if (chunk[0] == 0xEE) {
            decoder->reset();
        }
    }
    delete out;
    delete decoder;
}

}  // namespace fuzzsupport
