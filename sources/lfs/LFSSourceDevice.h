#pragma once

#include <cstddef>

#include "sources/lfs/LFSDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::LFS {

// Live For Speed: the game's OutSim motion datagrams on the profile's address and port.
class LFSSourceDevice : public DecodingUdpSourceDevice<LFSDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 512;

    explicit LFSSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::LFS
