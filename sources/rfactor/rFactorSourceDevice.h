#pragma once

#include "sources/rfactor/RFactorRecordSourceDevice.h"
#include "sources/rfactor/RFactorTelemetryDecoder.h"

namespace Source::RFactor {

// The source of rFactor, rFactor 2 and the games on their engines (source id 5): the record
// that the rFactor plug-ins publish in shared memory, read once per tick.
class rFactorSourceDevice : public RFactorRecordSourceDevice {
public:
    explicit rFactorSourceDevice(SourceDeviceLogger* logger);

private:
    void resetHistory() override;
    void decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output) override;
    // Also a warning in the program log, with the wait's result.
    void lost(unsigned long wait) override;

    RFactorTelemetryDecoder decoder;
};

}  // namespace Source::RFactor
