#include "sources/codemasters/F12020SourceDevice.h"

namespace Source::CodeMasters {

F12020SourceDevice::F12020SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode, MotionPacketLayout::f12020) {}

}  // namespace Source::CodeMasters
