#pragma once

#include "core/records/EuroTruckTelemetry.h"
#include "sources/eurotruck/EuroTruckTelemetryDecoder.h"
#include "sources/sharedmemory/PublishedRecordSource.h"

namespace Source::EuroTruck {

// The source of the SCS truck games (source id 18): the record that the SCS telemetry
// plug-in publishes in shared memory, read once per tick while the plug-in holds its mutex.
class EuroTruckSourceDevice : public PublishedRecordSource<EuroTruckTelemetry, EuroTruckTelemetryDecoder> {
public:
    explicit EuroTruckSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::EuroTruck
