#include "sources/rfactor/rFactorSourceDevice.h"

#include <cstring>

#include "core/log/Log.h"
#include "core/records/Publication.h"
#include "sources/factory/SourceIds.h"

namespace Source::RFactor {

rFactorSourceDevice::rFactorSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), reader(Plugin::Publications::RFactor), decoder(getHandlingLever(SourceId::RFactor)) {}

rFactorSourceDevice::~rFactorSourceDevice() {
    reader.disconnect();
}

bool rFactorSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReader::writeWaiting(logger);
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
                          " Simulation lost. Waiting for simulation to (re)start." << reader.lastWait());
        return false;
    }
    RFactorTelemetry record;
    std::memcpy(&record, reader.view(), sizeof record);
    // The tilt is taken from the record as it stands now, not from the copy.
    float orientation[9];
    std::memcpy(orientation, reader.view() + offsetof(RFactorTelemetry, orientation), sizeof orientation);
    decoder.decode(record, orientation, output);
    return true;
}

}  // namespace Source::RFactor
