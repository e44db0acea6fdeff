#include "sources/codemasters/DirtSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::CodeMasters {

DirtSourceDevice::DirtSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::Plain, DirtGame::Dirt,
                              getHandlingLever(SourceId::Dirt)) {}

}  // namespace Source::CodeMasters
