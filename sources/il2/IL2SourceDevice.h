#pragma once

#include <cstddef>

#include "sources/il2/IL2Decoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::IL2 {

// IL-2 Great Battles: the simulator's motion datagrams on the profile's address and port.
class IL2SourceDevice : public DecodingUdpSourceDevice<IL2Decoder> {
public:
    static constexpr std::size_t receiveBufferSize = 512;

    explicit IL2SourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::IL2
