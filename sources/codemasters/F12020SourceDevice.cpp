#include "sources/codemasters/F12020SourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::CodeMasters {

F12020SourceDevice::F12020SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode, MotionPacketLayout::f12020,
                              getHandlingLever(SourceId::F12020)) {}

}  // namespace Source::CodeMasters
