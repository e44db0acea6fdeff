// Feeds arbitrary bytes to the Euro Truck decoder as records copied from the view, one
// tick each; every valid output must be finite.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"
#include "tests/sources/records/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto decoder =
        std::make_unique<Source::EuroTruck::EuroTruckTelemetryDecoder>(core::matrix::GPVector3(0.0f, 0.34f, 0.94f));
    recordtest::runRecords<EuroTruckTelemetry>(*decoder, data, size);
    return 0;
}
