#include "sources/codemasters/DirtSourceDevice.h"

namespace Source::CodeMasters {

DirtSourceDevice::DirtSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::Plain, DirtGame::Dirt) {}

}  // namespace Source::CodeMasters
