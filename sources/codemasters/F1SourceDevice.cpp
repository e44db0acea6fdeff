#include "sources/codemasters/F1SourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::CodeMasters {

F1SourceDevice::F1SourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, L"", SocketErrorText::WithCode,
                              getHandlingLever(SourceId::F1)) {}

}  // namespace Source::CodeMasters
