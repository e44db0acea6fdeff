#pragma once

#include <cstddef>

#include "sources/kartkraft/KKDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::KK {

// KartKraft: the simulator's FlatBuffers messages on the profile's address and port.
class KKSourceDevice : public DecodingUdpSourceDevice<KKDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 1024;

    explicit KKSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::KK
