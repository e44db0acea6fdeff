// Feeds the rFactor decoder arbitrary shared records: each 128-byte chunk is the tick's
// copy of the record (92 bytes) and the orientation read again from the view (36 bytes).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/rfactor/RFactorTelemetryDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::RFactor::RFactorTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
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
    return 0;
}
