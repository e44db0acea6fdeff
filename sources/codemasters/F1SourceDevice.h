#pragma once

#include "sources/codemasters/F1PacketDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::CodeMasters {

// F1 2010 to 2019: the game's telemetry datagrams on the profile's address and port.
// Its messages carry no name in front.
class F1SourceDevice : public DecodingUdpSourceDevice<F1PacketDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 12048;

    explicit F1SourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::CodeMasters
