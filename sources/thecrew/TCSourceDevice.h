#pragma once

#include <cstddef>

#include "sources/thecrew/TCDatagramDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::TheCrew {

// The Crew's motion datagrams on the profile's address and port, one output a tick. Its messages begin with the
// source's display name.
class TCSourceDevice : public DecodingUdpSourceDevice<TCDatagramDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 512;

    explicit TCSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::TheCrew
