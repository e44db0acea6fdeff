#include "sources/kartracingpro/KRPSourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::KartRacingPro {

KRPSourceDevice::KRPSourceDevice(SourceDeviceLogger* logger)
    : RFactorRecordSourceDevice(logger, Plugin::Publications::KartRacingPro),
      decoder(getHandlingLever(SourceId::KartRacingPro)) {}

void KRPSourceDevice::resetHistory() {
    decoder.reset();
}

void KRPSourceDevice::decode(const RFactorTelemetry& record, const float (&liveOrientation)[9], SourceOutput& output) {
    decoder.decode(record, liveOrientation, output);
}

}  // namespace Source::KartRacingPro
