// Feeds the rFactor decoder arbitrary shared records.
#include "sources/rfactor/RFactorTelemetryDecoder.h"
#include "tests/sources/rfactor/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::decodeRecords<Source::RFactor::RFactorTelemetryDecoder>(data, size,
                                                                         core::matrix::GPVector3(0.0f, 0.9f, 0.45f));
    return 0;
}
