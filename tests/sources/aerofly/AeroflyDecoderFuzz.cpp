// Feeds arbitrary bytes to the Aerofly decoder as a run of records copied from the view,
// one tick each; the tail shorter than a record is a last record padded with zeros.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/aerofly/AeroflyTelemetryDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::Aerofly::AeroflyTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    auto* out = new Source::SourceOutput;
    decoder->reset();
    for (std::size_t at = 0; at < size; at += sizeof(AeroflyTelemetry)) {
        AeroflyTelemetry record{};
        std::memcpy(&record, data + at, size - at < sizeof record ? size - at : sizeof record);
        decoder->produce(record, *out);
        if (data[at] == 0xFF) {
            decoder->reset();
        }
    }
    delete out;
    delete decoder;
    return 0;
}
