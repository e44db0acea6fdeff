#pragma once

#include <cstddef>

#include "sources/dcs/DCSDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::DCS {

// DCS World: the datagrams of an export script inside the simulator, on the profile's address and port.
class DCSSourceDevice : public DecodingUdpSourceDevice<DCSDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = DCSDecoder::receiveBufferSize;

    explicit DCSSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::DCS
