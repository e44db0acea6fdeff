#include "sources/nitrostuntracing/NSRSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::NitroStuntRacing {

NSRSourceDevice::NSRSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize,
                              sourceDisplayNames[static_cast<int>(SourceId::NitroStuntRacing)], SocketErrorText::Plain,
                              getHandlingLever(SourceId::NitroStuntRacing)) {}

}  // namespace Source::NitroStuntRacing
