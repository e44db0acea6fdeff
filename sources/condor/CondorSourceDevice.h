#pragma once

#include <cstddef>

#include "sources/condor/CondorDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::Condor {

// Condor: the glider simulator's text telemetry on the profile's address and port.
class CondorSourceDevice : public DecodingUdpSourceDevice<CondorDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 1024;

    explicit CondorSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::Condor
