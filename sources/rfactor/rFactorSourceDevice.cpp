#include "sources/rfactor/rFactorSourceDevice.h"

#include "core/log/Log.h"
#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"
#include "sources/udp/HoldRequest.h"

namespace Source::RFactor {

rFactorSourceDevice::rFactorSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), reader(Plugin::Publications::RFactor), decoder(getHandlingLever(SourceId::RFactor)) {}

rFactorSourceDevice::~rFactorSourceDevice() {
    reader.disconnect();
}

bool rFactorSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool rFactorSourceDevice::connect() {
    decoder.reset();
    return reader.connect(logger);
}

void rFactorSourceDevice::disconnect() {
    reader.disconnect();
}

bool rFactorSourceDevice::isConnected() const {
    return reader.isConnected();
}

bool rFactorSourceDevice::getOutput(SourceOutput& output) {
    if (!reader.isAlive(logger)) {
        MORVA_LOG_WARNING("Source::RFactor::rFactorSourceDevice::getOutput",
                          " Simulation lost. Waiting for simulation to (re)start." << reader.lastWaitResult());
        return false;
    }
    RFactorTelemetry record;
    if (!reader.read(record)) {
        // Nothing published since the plug-in's start or last reset.
        beginOutput(output);
        return true;
    }
    // Read again after the copy: the orientation as it stands in the shared record now.
    RFactorTelemetry now = record;
    reader.read(now);
    decoder.decode(record, now.orientation, output);
    return true;
}

}  // namespace Source::RFactor
