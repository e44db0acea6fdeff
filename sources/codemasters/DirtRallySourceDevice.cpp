#include "sources/codemasters/DirtRallySourceDevice.h"

namespace Source::CodeMasters {

DirtRallySourceDevice::DirtRallySourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::Plain, DirtGame::DirtRally) {}

}  // namespace Source::CodeMasters
