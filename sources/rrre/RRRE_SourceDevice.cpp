#include "sources/rrre/RRRE_SourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::RRRE {

RRRE_SourceDevice::RRRE_SourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), presence(GamePresence::raceroomMutexName), decoder(getHandlingLever(SourceId::RRRE)) {}

bool RRRE_SourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool RRRE_SourceDevice::connect() {
    if (!presence.isPresent() || !mapping.open(mappingName))
        return false;
    SharedMemoryReaderBase::writeFound(logger);
    connected = true;
    return true;
}

void RRRE_SourceDevice::disconnect() {
    mapping.close();
    connected = false;
}

bool RRRE_SourceDevice::getOutput(SourceOutput& output) {
    if (!presence.isStillPresent()) {
        SharedMemoryReaderBase::writeLost(logger);
        connected = false;
        return false;
    }
    decoder.decode(mapping.data(), mapping.size(), output);
    return true;
}

}  // namespace Source::RRRE
