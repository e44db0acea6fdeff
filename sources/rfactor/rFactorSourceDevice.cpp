#include "sources/rfactor/rFactorSourceDevice.h"

#include "core/log/Log.h"
#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::RFactor {

rFactorSourceDevice::rFactorSourceDevice(SourceDeviceLogger* logger)
    : PublishedRecordSource(logger, Plugin::Publications::RFactor, getHandlingLever(SourceId::RFactor)) {}

void rFactorSourceDevice::lost(unsigned long wait) {
    MORVA_LOG_WARNING("Source::RFactor::rFactorSourceDevice::getOutput",
                      " Simulation lost. Waiting for simulation to (re)start." << wait);
}

}  // namespace Source::RFactor
