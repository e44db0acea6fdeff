#include "sources/thecrew/TCSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::TheCrew {

TCSourceDevice::TCSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, sourceDisplayNames[static_cast<int>(SourceId::TheCrew)],
                              SocketErrorText::Plain, getHandlingLever(SourceId::TheCrew)) {}

}  // namespace Source::TheCrew
