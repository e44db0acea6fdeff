#pragma once

#include "sources/kartracingpro/KRPTelemetryDecoder.h"
#include "sources/rfactor/RFactorRecordSourceDevice.h"

namespace Source::KartRacingPro {

// The source of Kart Racing Pro (source id 16): the record that its plug-in publishes in
// shared memory, read once per tick. The rotation filter keeps its history across
// reconnects.
class KRPSourceDevice : public RFactor::RFactorRecordSourceDevice {
public:
    explicit KRPSourceDevice(SourceDeviceLogger* logger);

private:
    void resetHistory() override;
    void decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output) override;

    KRPTelemetryDecoder decoder;
};

}  // namespace Source::KartRacingPro
