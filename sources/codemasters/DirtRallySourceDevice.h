#pragma once

#include "sources/codemasters/DirtPacketDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::CodeMasters {

// Dirt Rally 1 and 2: the game's telemetry datagrams on the profile's address and port.
// Its messages carry no name in front.
class DirtRallySourceDevice : public DecodingUdpSourceDevice<DirtPacketDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 1024;

    explicit DirtRallySourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::CodeMasters
