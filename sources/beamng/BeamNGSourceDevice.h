#pragma once

#include <cstddef>

#include "sources/beamng/BeamNGPacketDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::BeamNG {

// BeamNG.drive's motion-simulator packets (MotionSim, tag BNG1) on the profile's address and port, one output a tick.
// Its messages begin with the source's display name.
class BeamNGSourceDevice : public DecodingUdpSourceDevice<BeamNGPacketDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 4096;

    explicit BeamNGSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::BeamNG
