// Feeds arbitrary bytes to the SimConnect message decoder with every size up to the input's
// length, and copies what reads as aircraft data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/simconnect/AircraftDefinition.h"
#include "core/simconnect/SimConnectMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using core::simconnect::SimConnectMessage;
    // The size the call reports comes from the first two bytes, never beyond the rest.
    if (size < 2) {
        return 0;
    }
    const std::size_t reported = (data[0] | (std::size_t(data[1]) << 8)) % (size - 1);
    const std::vector<std::uint8_t> message(data + 2, data + 2 + reported);
    const SimConnectMessage decoded =
        SimConnectMessage::decode(message.empty() ? nullptr : message.data(), static_cast<std::uint32_t>(reported));
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < decoded.dataBytes; ++i) {
        sum += decoded.data[i];
    }
    FS2020Telemetry telemetry;
    core::simconnect::AircraftDefinition::copyData(decoded, telemetry);
    for (unsigned char b : telemetry.zero) {
        if (b != 0) {
            __builtin_trap();
        }
    }
    return static_cast<int>(sum & 0);
}
