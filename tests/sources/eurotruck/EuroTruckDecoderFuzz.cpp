// Feeds arbitrary bytes to the Euro Truck decoder as records copied from the view: each
// piece of the input is a record's first bytes (the rest zero), one tick each; an odd
// control byte also starts a new connection. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::EuroTruck::EuroTruckTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.34f, 0.94f));
    auto* out = new Source::SourceOutput;
    decoder->reset();
    fuzzsupport::forEachDatagram(
        data, size, sizeof(EuroTruckTelemetry),
        [&](const std::vector<std::uint8_t>& piece, std::uint8_t control) {
            EuroTruckTelemetry record{};
            if (!piece.empty()) {
                std::memcpy(&record, piece.data(), piece.size());
            }
            decoder->produce(record, *out);
            fuzzsupport::checkOutput(*out);
            if (control & 2) {
                decoder->reset();
            }
        },
        [] {});
    delete out;
    delete decoder;
    return 0;
}
