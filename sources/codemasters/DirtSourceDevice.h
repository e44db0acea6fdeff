#pragma once

#include "sources/codemasters/DirtPacketDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::CodeMasters {

// Dirt 2-4, Grid 2, Grid Autosport and Grid 2019: the game's telemetry datagrams on the profile's address and port.
// Its messages carry no name in front.
class DirtSourceDevice : public DecodingUdpSourceDevice<DirtPacketDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 1024;

    explicit DirtSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::CodeMasters
