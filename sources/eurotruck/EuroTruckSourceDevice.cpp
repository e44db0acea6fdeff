#include "sources/eurotruck/EuroTruckSourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::EuroTruck {

EuroTruckSourceDevice::EuroTruckSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), reader(Plugin::Publications::EuroTruck), decoder(getHandlingLever(SourceId::EuroTruck)) {}

bool EuroTruckSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool EuroTruckSourceDevice::connect() {
    decoder.reset();
    return reader.connect(logger);
}

void EuroTruckSourceDevice::disconnect() {
    reader.disconnect();
}

bool EuroTruckSourceDevice::getOutput(SourceOutput& output) {
    if (!reader.isAlive(logger)) {
        return false;
    }
    EuroTruckTelemetry record;
    // No settled record (none published yet) is no data this tick.
    if (!reader.read(record)) {
        output.valid = false;
        return true;
    }
    decoder.produce(record, output);
    return true;
}

}  // namespace Source::EuroTruck
