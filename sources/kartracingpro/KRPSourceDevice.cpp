#include "sources/kartracingpro/KRPSourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::KartRacingPro {

KRPSourceDevice::KRPSourceDevice(SourceDeviceLogger* logger)
    : PublishedRecordSource(logger, Plugin::Publications::KartRacingPro, getHandlingLever(SourceId::KartRacingPro)) {}

}  // namespace Source::KartRacingPro
