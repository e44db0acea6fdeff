// Feeds arbitrary bytes to the plug-in as one host update: the first four bytes give the
// announced message count, the rest is the stream, in a buffer of exactly its size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/aerofly/AeroflyMessageList.h"
#include "plugins/aerofly/AeroflyTelemetryComposer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t count = 0;
    if (size >= 4) {
        std::memcpy(&count, data, 4);
        data += 4;
        size -= 4;
    }
    const std::vector<std::uint8_t> stream(data, data + size);
    Plugin::Aerofly::AeroflyMessageList list;
    list.read(stream.data(), static_cast<std::uint32_t>(stream.size()), count);
    Plugin::Aerofly::AeroflyTelemetryComposer composer;
    composer.compose(0.01, list.messages());
    return 0;
}
