// Feeds arbitrary bytes to the Aerofly decoder as records copied from the view: each piece
// of the input is a record's first bytes (the rest zero), one tick each; a control byte
// with bit 1 also starts a new connection. Every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sources/aerofly/AeroflyTelemetryDecoder.h"
#include "tests/support/DatagramFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* decoder = new Source::Aerofly::AeroflyTelemetryDecoder(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    auto* out = new Source::SourceOutput;
    decoder->reset();
    fuzzsupport::forEachDatagram(
        data, size, sizeof(AeroflyTelemetry),
        [&](const std::vector<std::uint8_t>& piece, std::uint8_t control) {
            AeroflyTelemetry record{};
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
