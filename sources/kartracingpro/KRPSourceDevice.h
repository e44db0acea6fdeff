#pragma once

#include "core/records/RFactorTelemetry.h"
#include "sources/kartracingpro/KRPTelemetryDecoder.h"
#include "sources/sharedmemory/PublishedRecordSource.h"

namespace Source::KartRacingPro {

// The source of Kart Racing Pro (source id 16): the record that its plug-in publishes in
// shared memory, read once per tick. The rotation filter keeps its history across
// reconnects.
class KRPSourceDevice : public PublishedRecordSource<RFactorTelemetry, KRPTelemetryDecoder> {
public:
    explicit KRPSourceDevice(SourceDeviceLogger* logger);
};

}  // namespace Source::KartRacingPro
