// Feeds arbitrary bytes to the Aerofly decoder as records copied from the view, one tick
// each; every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sources/aerofly/AeroflyTelemetryDecoder.h"
#include "tests/sources/records/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto decoder =
        std::make_unique<Source::Aerofly::AeroflyTelemetryDecoder>(core::matrix::GPVector3(0.0f, 0.97f, 0.25f));
    recordtest::runRecords<AeroflyTelemetry>(*decoder, data, size);
    return 0;
}
