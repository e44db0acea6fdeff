#pragma once

#include <cstddef>

#include "sources/forza/ForzaDatagramDecoder.h"
#include "sources/udp/DecodingUdpSourceDevice.h"

namespace Source::Forza {

// The Forza games' "Data Out" datagrams on the profile's address and port, one output a
// tick. Its messages begin with the source's display name. Listening, it also lets the
// games' Store packages send to this machine.
class ForzaSourceDevice : public DecodingUdpSourceDevice<ForzaDatagramDecoder> {
public:
    static constexpr std::size_t receiveBufferSize = 4096;

    explicit ForzaSourceDevice(SourceDeviceLogger* logger);

    // Binds the socket; then asks for the loopback exemption of the games' packages, whose
    // failure is only logged: a game that cannot reach this machine simply sends nothing.
    bool init(const Profile::SourceProfile_1& profile) override;
};

}  // namespace Source::Forza
