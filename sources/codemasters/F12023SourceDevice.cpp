#include "sources/codemasters/F12023SourceDevice.h"

namespace Source::CodeMasters {

F12023SourceDevice::F12023SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode, MotionPacketLayout::f12023) {}

}  // namespace Source::CodeMasters
