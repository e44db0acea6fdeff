#include "sources/simbin/RACE07_GTREVO_RR_STCC_SourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::Simbin {

RACE07_GTREVO_RR_STCC_SourceDevice::RACE07_GTREVO_RR_STCC_SourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      raceroom(GamePresence::raceroomMutexName),
      decoder(SimbinTelemetryDecoder::Outputs::WithRotation, getHandlingLever(SourceId::Race07)) {}

bool RACE07_GTREVO_RR_STCC_SourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool RACE07_GTREVO_RR_STCC_SourceDevice::connect() {
    raceroomMode = false;
    decoder.reset();
    if (!mutex.open(mutexName)) {
        raceroomMode = true;
        if (!raceroom.isPresent())
            return false;
    }
    if (!mapping.open(mappingName)) {
        mutex.close();
        return false;
    }
    SharedMemoryReaderBase::writeFound(logger);
    connected = true;
    return true;
}

void RACE07_GTREVO_RR_STCC_SourceDevice::disconnect() {
    mapping.close();
    mutex.close();
    connected = false;
}

bool RACE07_GTREVO_RR_STCC_SourceDevice::isAlive() {
    return raceroomMode ? raceroom.isStillPresent() : mutex.isHeldElsewhere();
}

bool RACE07_GTREVO_RR_STCC_SourceDevice::getOutput(SourceOutput& output) {
    if (!isAlive()) {
        SharedMemoryReaderBase::writeLost(logger);
        connected = false;
        return false;
    }
    decoder.decode(mapping.data(), mapping.size(), output);
    return true;
}

}  // namespace Source::Simbin
