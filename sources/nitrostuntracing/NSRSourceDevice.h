#pragma once

#include <cstddef>

#include "sources/nitrostuntracing/NSRDatagramDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::NitroStuntRacing {

// Nitro Stunt Racing's motion datagrams on the profile's address and port, one output a tick. Its messages begin with
// the source's display name.
class NSRSourceDevice : public DecodingUdpSourceDevice<NSRDatagramDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 512;

    explicit NSRSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::NitroStuntRacing
