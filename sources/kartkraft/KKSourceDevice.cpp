#include "sources/kartkraft/KKSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::KK {

KKSourceDevice::KKSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, getSourceName(static_cast<int>(SourceId::KK)),
                              SocketErrorText::Plain, getHandlingLever(SourceId::KK)) {}

}  // namespace Source::KK
