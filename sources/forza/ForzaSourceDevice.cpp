#include "sources/forza/ForzaSourceDevice.h"

#include "core/log/Log.h"
#include "sources/factory/SourceIds.h"
#include "sources/forza/LoopbackForAppContainers.h"

namespace Source::Forza {

ForzaSourceDevice::ForzaSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, sourceDisplayNames[static_cast<int>(SourceId::Forza)],
                              SocketErrorText::Plain, getHandlingLever(SourceId::Forza)) {}

bool ForzaSourceDevice::init(const Profile::SourceProfile_1& profile) {
    if (!DecodingUdpSourceDevice::init(profile))
        return false;
    if (!enableLoopbackForAppContainers(L"Forza"))
        MORVA_LOG_WARNING("Source::Forza::ForzaSourceDevice::init",
                          "Error enabling loopback for packages named Forza...");
    return true;
}

}  // namespace Source::Forza
