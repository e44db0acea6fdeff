#include "sources/assettocorsa/AssettoCorsaSourceDevice.h"

#include "sources/interface/HoldRequest.h"

namespace Source::AssettoCorsa {

AssettoCorsaSourceDevice::AssettoCorsaSourceDevice(SourceDeviceLogger* logger, const PageNames& names, SourceId id)
    : SourceDevice(logger), names(names), decoder(getHandlingLever(id)) {}

AssettoCorsaSourceDevice::~AssettoCorsaSourceDevice() {
    disconnect();
}

bool AssettoCorsaSourceDevice::init(const Profile::SourceProfile_1&) {
    if (logger) {
        logger->getSourceLogStream() << L"Listening.";
        logger->endSourceLogLine();
    }
    return true;
}

bool AssettoCorsaSourceDevice::connect() {
    decoder.reset();
    if (!staticPage.open(names.staticPage) || !physicsPage.open(names.physicsPage) ||
        !graphicsPage.open(names.graphicsPage)) {
        disconnect();
        return false;
    }
    connected = true;
    return true;
}

void AssettoCorsaSourceDevice::disconnect() {
    staticPage.close();
    physicsPage.close();
    graphicsPage.close();
    connected = false;
}

bool AssettoCorsaSourceDevice::getOutput(SourceOutput& output) {
    if (!connected) {
        beginOutput(output);
        return true;
    }
    decoder.computeOutput(static_cast<const std::uint8_t*>(graphicsPage.data()), graphicsPage.size(),
                          static_cast<const std::uint8_t*>(physicsPage.data()), physicsPage.size(), output);
    return true;
}

}  // namespace Source::AssettoCorsa
