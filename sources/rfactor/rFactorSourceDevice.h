#pragma once

#include "core/records/RFactorTelemetry.h"
#include "sources/rfactor/RFactorTelemetryDecoder.h"
#include "sources/sharedmemory/PublishedRecordSource.h"

namespace Source::RFactor {

// The source of rFactor, rFactor 2 and the games on their engines (source id 5): the record
// that the rFactor plug-ins publish in shared memory, read once per tick.
class rFactorSourceDevice : public PublishedRecordSource<RFactorTelemetry, RFactorTelemetryDecoder> {
public:
    explicit rFactorSourceDevice(SourceDeviceLogger* logger);

private:
    // Also a warning in the program log, with the wait's result.
    void lost(unsigned long wait) override;
};

}  // namespace Source::RFactor
