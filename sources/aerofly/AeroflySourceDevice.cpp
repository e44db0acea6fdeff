#include "sources/aerofly/AeroflySourceDevice.h"

#include "core/records/Publications.h"
#include "sources/factory/SourceIds.h"

namespace Source::Aerofly {

AeroflySourceDevice::AeroflySourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), reader(Plugin::Publications::Aerofly), decoder(getHandlingLever(SourceId::Aerofly)) {}

bool AeroflySourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool AeroflySourceDevice::connect() {
    decoder.reset();
    return reader.connect(logger);
}

void AeroflySourceDevice::disconnect() {
    reader.disconnect();
}

bool AeroflySourceDevice::getOutput(SourceOutput& output) {
    if (!reader.isAlive(logger)) {
        return false;
    }
    AeroflyTelemetry record;
    // No settled record (none published yet, or the first update's counter 0) is no data
    // this tick.
    if (!reader.read(record)) {
        output.valid = false;
        return true;
    }
    decoder.produce(record, output);
    return true;
}

}  // namespace Source::Aerofly
