#include "sources/beamng/BeamNGSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::BeamNG {

BeamNGSourceDevice::BeamNGSourceDevice(SourceDeviceLogger* logger)
    : DecodingUdpSourceDevice(logger, receiveBufferSize, sourceDisplayNames[static_cast<int>(SourceId::BeamNG)],
                              SocketErrorText::Plain, getHandlingLever(SourceId::BeamNG)) {}

}  // namespace Source::BeamNG
