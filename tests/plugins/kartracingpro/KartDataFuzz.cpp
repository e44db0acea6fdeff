// Feeds Kart Racing Pro's telemetry path arbitrary blocks: the first byte chooses the size
// the host declares (never more than the bytes that follow, down to negative sizes), the
// rest is the block, in an allocation of exactly its length.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/kartracingpro/KRPHostLayout.h"
#include "plugins/kartracingpro/KartDataCopy.h"
#include "plugins/rfactorfamily/RFactorTelemetryWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t length = size - 1;
    int declared = static_cast<int>(data[0]) - 64;
    if (declared > static_cast<int>(length)) {
        declared = static_cast<int>(length);
    }
    auto* block = new unsigned char[length == 0 ? 1 : length];
    std::memcpy(block, data + 1, length);
    Plugin::KartRacingPro::KartDataCopy copy;
    copy.copy(length == 0 ? nullptr : block, declared);
    Plugin::RFactorFamily::RFactorTelemetryWriter writer;
    writer.update(Plugin::KartRacingPro::hostLayout, copy.bytes(), 0.01f);
    delete[] block;
    return writer.record().counter == 1 ? 0 : 1;
}
