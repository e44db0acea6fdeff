#include "sources/falcon/FalconSourceDevice.h"

#include "sources/factory/SourceIds.h"

namespace Source::Falcon {

FalconSourceDevice::FalconSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), presence(mutexName), decoder(getHandlingLever(SourceId::Falcon)) {}

void FalconSourceDevice::writeLine(const wchar_t* before, const wchar_t* after) {
    logger->getSourceLogStream() << before << sourceDisplayNames[static_cast<int>(SourceId::Falcon)] << after;
    logger->endSourceLogLine();
}

bool FalconSourceDevice::init(const Profile::SourceProfile_1&) {
    writeLine(L"Waiting for ", L" to start.");
    return true;
}

bool FalconSourceDevice::connect() {
    decoder.start();
    if (!mapping.open(mappingName))
        return false;
    writeLine(L"", L" found. Listening.");
    connected = true;
    return true;
}

void FalconSourceDevice::disconnect() {
    mapping.close();
    connected = false;
}

bool FalconSourceDevice::getOutput(SourceOutput& output) {
    if (!presence.isStillPresent()) {
        writeLine(L"", L" lost. Waiting for simulation to (re)start.");
        connected = false;
        return false;
    }
    decoder.decode(mapping.data(), mapping.size(), output);
    return true;
}

}  // namespace Source::Falcon
