#include "sources/codemasters/DirtRallySourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::CodeMasters {

DirtRallySourceDevice::DirtRallySourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::Plain, DirtGame::DirtRally,
                              getHandlingLever(SourceId::DirtRally)) {}

}  // namespace Source::CodeMasters
