#include "sources/codemasters/F12023SourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::CodeMasters {

F12023SourceDevice::F12023SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode, MotionPacketLayout::f12023,
                              getHandlingLever(SourceId::F12023)) {}

}  // namespace Source::CodeMasters
