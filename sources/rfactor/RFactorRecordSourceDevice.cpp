#include "sources/rfactor/RFactorRecordSourceDevice.h"

#include "sources/udp/HoldRequest.h"

namespace Source::RFactor {

RFactorRecordSourceDevice::RFactorRecordSourceDevice(SourceDeviceLogger* logger, const Plugin::Publication& publication)
    : SourceDevice(logger), reader(publication) {}

RFactorRecordSourceDevice::~RFactorRecordSourceDevice() {
    reader.disconnect();
}

bool RFactorRecordSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool RFactorRecordSourceDevice::connect() {
    resetHistory();
    return reader.connect(logger);
}

void RFactorRecordSourceDevice::disconnect() {
    reader.disconnect();
}

bool RFactorRecordSourceDevice::isConnected() const {
    return reader.isConnected();
}

bool RFactorRecordSourceDevice::getOutput(SourceOutput& output) {
    if (!reader.isAlive(logger)) {
        lost(reader.lastWaitResult());
        return false;
    }
    RFactorTelemetry record;
    if (!reader.read(record)) {
        // Nothing published since the plug-in's start or last reset.
        beginOutput(output);
        return true;
    }
    RFactorTelemetry now = record;
    reader.read(now);
    decode(record, now.orientation, output);
    return true;
}

void RFactorRecordSourceDevice::lost(unsigned long) {}

}  // namespace Source::RFactor
