#include "sources/simbin/GTR2_GTL_BMW_SourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::Simbin {

GTR2_GTL_BMW_SourceDevice::GTR2_GTL_BMW_SourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      decoder(SimbinTelemetryDecoder::Outputs::AccelerationOnly, getHandlingLever(SourceId::GTR2)) {}

bool GTR2_GTL_BMW_SourceDevice::init(const Profile::SourceProfile_1&) {
    logger->getSourceLogStream() << sourceDisplayNames[static_cast<int>(SourceId::GTR2)];
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool GTR2_GTL_BMW_SourceDevice::connect() {
    decoder.reset();
    bool found = false;
    for (const wchar_t* name : mutexNames)
        found = found || mutex.open(name);
    if (!found)
        return false;
    for (const wchar_t* name : mappingNames) {
        if (mapping.open(name)) {
            SharedMemoryReaderBase::writeFound(logger);
            connected = true;
            return true;
        }
    }
    mutex.close();
    return false;
}

void GTR2_GTL_BMW_SourceDevice::disconnect() {
    mapping.close();
    mutex.close();
    connected = false;
}

bool GTR2_GTL_BMW_SourceDevice::getOutput(SourceOutput& output) {
    if (!mutex.isHeldElsewhere()) {
        SharedMemoryReaderBase::writeLost(logger);
        connected = false;
        return false;
    }
    decoder.decode(mapping.data(), mapping.size(), output);
    return true;
}

}  // namespace Source::Simbin
