#include "sources/rfactor/rFactorSourceDevice.h"

#include "core/log/Log.h"
#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::RFactor {

rFactorSourceDevice::rFactorSourceDevice(SourceDeviceLogger* logger)
    : RFactorRecordSourceDevice(logger, Plugin::Publications::RFactor), decoder(getHandlingLever(SourceId::RFactor)) {}

void rFactorSourceDevice::resetHistory() {
    decoder.reset();
}

void rFactorSourceDevice::decode(const RFactorTelemetry& record, const float (&liveOrientation)[9],
                                 SourceOutput& output) {
    decoder.decode(record, liveOrientation, output);
}

void rFactorSourceDevice::lost(unsigned long wait) {
    MORVA_LOG_WARNING("Source::RFactor::rFactorSourceDevice::getOutput",
                      " Simulation lost. Waiting for simulation to (re)start." << wait);
}

}  // namespace Source::RFactor
