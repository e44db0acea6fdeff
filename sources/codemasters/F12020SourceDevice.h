#pragma once

#include "sources/codemasters/F1MotionPacketDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::CodeMasters {

// F1 2020, 2021 and 2022: the game's telemetry datagrams on the profile's address and port.
// Its messages carry no name in front.
class F12020SourceDevice : public DecodingUdpSourceDevice<F1MotionPacketDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 12048;

    explicit F12020SourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::CodeMasters
