#include "sources/pcars/PCarsSourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/sharedmemory/SharedMemoryReader.h"

namespace Source::PCars {

PCarsSourceDevice::PCarsSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger), decoder(getHandlingLever(SourceId::PCars)) {}

void PCarsSourceDevice::writeLine(const wchar_t* text) {
    logger->getSourceLogStream() << text;
    logger->endSourceLogLine();
}

bool PCarsSourceDevice::init(const Profile::SourceProfile_1&) {
    SharedMemoryReaderBase::writeWaiting(logger);
    return true;
}

bool PCarsSourceDevice::connect() {
    if (!mapping.open(mappingName) && !mapping.open(secondMappingName))
        return false;
    const PCarsLayout* layout = PCarsLayout::find(mapping.data(), mapping.size());
    if (layout == nullptr) {
        writeLine(L" Unsupported version.");
        mapping.close();
        return false;
    }
    decoder.start(*layout);
    SharedMemoryReaderBase::writeFound(logger);
    connected = true;
    return true;
}

void PCarsSourceDevice::disconnect() {
    mapping.close();
    connected = false;
}

bool PCarsSourceDevice::getOutput(SourceOutput& output) {
    switch (decoder.decode(mapping.data(), mapping.size(), output)) {
        case PCarsTelemetryDecoder::Tick::GameExited:
            SharedMemoryReaderBase::writeLost(logger);
            connected = false;
            return false;
        case PCarsTelemetryDecoder::Tick::LayoutChanged:
            // The user switched the game's shared-memory setting: the next connect finds the
            // new layout.
            writeLine(L" Shared Memory Setting Changed. Reconnecting.");
            return false;
        case PCarsTelemetryDecoder::Tick::Output:
            break;
    }
    return true;
}

}  // namespace Source::PCars
