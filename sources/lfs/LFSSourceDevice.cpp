#include "sources/lfs/LFSSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::LFS {

LFSSourceDevice::LFSSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, getSourceName(static_cast<int>(SourceId::LFS)),
                              SocketErrorText::Plain, getHandlingLever(SourceId::LFS)) {}

}  // namespace Source::LFS
