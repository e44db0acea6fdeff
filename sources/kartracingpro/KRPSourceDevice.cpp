#include "sources/kartracingpro/KRPSourceDevice.h"

#include <cstring>

#include "core/records/Publication.h"
#include "sources/factory/SourceIds.h"

namespace Source::KartRacingPro {

KRPSourceDevice::KRPSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      reader(Plugin::Publications::KartRacingPro),
      decoder(getHandlingLever(SourceId::KartRacingPro)) {}

KRPSourceDevice::~KRPSourceDevice() {
    reader.disconnect();
}

bool KRPSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReader::writeWaiting(logger);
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
    std::memcpy(&record, reader.view(), sizeof record);
    // The tilt and the slide are taken from the orientation as it stands now.
    float orientation[9];
    std::memcpy(orientation, reader.view() + offsetof(RFactorTelemetry, orientation), sizeof orientation);
    decoder.decode(record, orientation, output);
    return true;
}

}  // namespace Source::KartRacingPro
