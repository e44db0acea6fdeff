// Feeds arbitrary bytes to the Euro Truck decoder as a run of records copied from the
// view, one tick each; the tail shorter than a record is a last record padded with zeros.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::EuroTruck::EuroTruckTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.34f, 0.94f));
    auto* out = new Source::SourceOutput;
    decoder->reset();
    for (std::size_t at = 0; at < size; at += sizeof(EuroTruckTelemetry)) {
        EuroTruckTelemetry record{};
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
