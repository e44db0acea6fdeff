#include "sources/condor/CondorSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::Condor {

CondorSourceDevice::CondorSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, getSourceName(static_cast<int>(SourceId::Condor)),
                              SocketErrorText::WithCode, getHandlingLever(SourceId::Condor)) {}

}  // namespace Source::Condor
