#include "sources/dcs/DCSSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::DCS {

DCSSourceDevice::DCSSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, getSourceName(static_cast<int>(SourceId::DCS)),
                              SocketErrorText::Plain, getHandlingLever(SourceId::DCS)) {}

}  // namespace Source::DCS
