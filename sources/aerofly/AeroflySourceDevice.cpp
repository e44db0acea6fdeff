#include "sources/aerofly/AeroflySourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::Aerofly {

AeroflySourceDevice::AeroflySourceDevice(SourceDeviceLogger* logger)
    : PublishedRecordSource(logger, Plugin::Publications::Aerofly, getHandlingLever(SourceId::Aerofly)) {}

}  // namespace Source::Aerofly
