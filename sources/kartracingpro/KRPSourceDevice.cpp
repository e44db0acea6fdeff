#include "sources/kartracingpro/KRPSourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"
#include "sources/udp/HoldRequest.h"

namespace Source::KartRacingPro {

KRPSourceDevice::KRPSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      reader(Plugin::Publications::KartRacingPro),
      decoder(getHandlingLever(SourceId::KartRacingPro)) {}

KRPSourceDevice::~KRPSourceDevice() {
    reader.disconnect();
}

bool KRPSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool KRPSourceDevice::connect() {
    decoder.reset();
    return reader.connect(logger);
}

void KRPSourceDevice::disconnect() {
    reader.disconnect();
}

bool KRPSourceDevice::isConnected() const {
    return reader.isConnected();
}

bool KRPSourceDevice::getOutput(SourceOutput& output) {
    if (!reader.isAlive(logger)) {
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

}  // namespace Source::KartRacingPro
