#include "sources/eurotruck/EuroTruckSourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::EuroTruck {

EuroTruckSourceDevice::EuroTruckSourceDevice(SourceDeviceLogger* logger)
    : PublishedRecordSource(logger, Plugin::Publications::EuroTruck, getHandlingLever(SourceId::EuroTruck)) {}

}  // namespace Source::EuroTruck
