#include "sources/udp/UdpSourceDevice.h"

#include <utility>

#include "engine/profile/SourceProfile_1.h"
#include "sources/interface/HoldRequest.h"

namespace Source {

UdpSourceDevice::UdpSourceDevice(SourceDeviceLogger* logger, std::size_t receiveBufferSize, std::wstring messagePrefix,
                                 SocketErrorText errorText)
    : SourceDevice(logger), listener(receiveBufferSize, std::move(messagePrefix), errorText) {}

UdpSourceDevice::~UdpSourceDevice() = default;

bool UdpSourceDevice::init(const Profile::SourceProfile_1& profile) {
    const std::uint8_t address[4] = {profile.address[0], profile.address[1], profile.address[2], profile.address[3]};
    return openSocket(address, profile.port);
}

bool UdpSourceDevice::openSocket(const std::uint8_t address[4], std::uint16_t port) {
    return listener.open(logger, address, port);
}

bool UdpSourceDevice::connect() {
    resetHistory();
    return true;
}

bool UdpSourceDevice::getOutput(SourceOutput& output) {
    const UdpListener::DrainResult result = listener.drain(
        logger, [this](const std::uint8_t* data, std::size_t size) { return acceptDatagram(data, size); });
    switch (result) {
        case UdpListener::DrainResult::SocketError:
            return false;
        case UdpListener::DrainResult::NothingKept:
            beginOutput(output);
            computeWithoutDatagram(output);
            return true;
        case UdpListener::DrainResult::Kept:
            break;
    }
    beginOutput(output);
    computeOutput(output);
    return true;
}

}  // namespace Source
