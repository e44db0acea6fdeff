#include "sources/codemasters/F1SourceDevice.h"

namespace Source::CodeMasters {

F1SourceDevice::F1SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode) {}

}  // namespace Source::CodeMasters
