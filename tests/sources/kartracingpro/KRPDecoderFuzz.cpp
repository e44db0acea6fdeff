// Feeds the Kart Racing Pro decoder arbitrary shared records.
#include "sources/kartracingpro/KRPTelemetryDecoder.h"
#include "tests/sources/rfactor/RecordFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::decodeRecords<Source::KartRacingPro::KRPTelemetryDecoder>(data, size,
                                                                           core::matrix::GPVector3(0.0f, 0.1f, 0.25f));
    return 0;
}
