#pragma once

#include "core/records/AeroflyTelemetry.h"
#include "sources/aerofly/AeroflyTelemetryDecoder.h"
#include "sources/sharedmemory/PublishedRecordSource.h"

namespace Source::Aerofly {

// The source of Aerofly FS 2 (source id 24): the record that the Aerofly plug-in publishes
// in shared memory, read once per tick while the plug-in holds its mutex. The plug-in's
// first record is numbered 0 and so is never taken.
class AeroflySourceDevice : public PublishedRecordSource<AeroflyTelemetry, AeroflyTelemetryDecoder> {
public:
    explicit AeroflySourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::Aerofly
