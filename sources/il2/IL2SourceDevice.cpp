#include "sources/il2/IL2SourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::IL2 {

IL2SourceDevice::IL2SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, getSourceName(static_cast<int>(SourceId::IL2)),
                              SocketErrorText::Plain, getHandlingLever(SourceId::IL2)) {}

}  // namespace Source::IL2
