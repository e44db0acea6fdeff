#include "sources/iracing/IRacingSourceDevice2.h"

#include <windows.h>

#include "sources/factory/SourceIds.h"

namespace Source::IRacing {

namespace {

const wchar_t* displayName() {
    return sourceDisplayNames[static_cast<int>(SourceId::IRacing)];
}

}  // namespace

IRacingSourceDevice2::IRacingSourceDevice2(SourceDeviceLogger* logger)
    : SourceDevice(logger), decoder(getHandlingLever(SourceId::IRacing)) {}

IRacingSourceDevice2::~IRacingSourceDevice2() {
    shutDown();
}

void IRacingSourceDevice2::writeLine(const wchar_t* text) {
    logger->getSourceLogStream() << displayName() << text;
    logger->endSourceLogLine();
}

bool IRacingSourceDevice2::init(const Profile::SourceProfile_1&) {
    logger->getSourceLogStream() << L" Waiting for " << displayName() << L" simulation to start.";
    logger->endSourceLogLine();
    return true;
}

bool IRacingSourceDevice2::startUp() {
    if (!mapping.isOpen())
        mapping.open(mappingName);
    if (!dataValidEvent)
        dataValidEvent = core::memory::KernelHandle(OpenEventW(SYNCHRONIZE, FALSE, eventName));
    return mapping.isOpen() && dataValidEvent;
}

void IRacingSourceDevice2::shutDown() {
    dataValidEvent = core::memory::KernelHandle();
    mapping.close();
    reader.detach();
}

IRacingTelemetryReader::Fetch IRacingSourceDevice2::fetch() {
    if (!startUp())
        return IRacingTelemetryReader::Fetch::NoData;
    return reader.fetch(mapping.data(), mapping.size());
}

bool IRacingSourceDevice2::connect() {
    if (!startUp() || !reader.attach(mapping.data(), mapping.size()))
        return false;
    IRacingTelemetryReader::Fetch fetched = fetch();
    if (fetched == IRacingTelemetryReader::Fetch::NoData) {
        WaitForSingleObject(dataValidEvent.get(), dataWaitMilliseconds);
        fetched = fetch();
    }
    if (fetched != IRacingTelemetryReader::Fetch::NewData)
        return false;
    if (!decoder.locate(reader, mapping.data(), mapping.size()))
        return false;
    writeLine(L" simulation found. Listening.");
    connected = true;
    return true;
}

void IRacingSourceDevice2::disconnect() {
    connected = false;
    shutDown();
}

bool IRacingSourceDevice2::getOutput(SourceOutput& output) {
    const IRacingTelemetryReader::Fetch fetched = fetch();
    if (fetched == IRacingTelemetryReader::Fetch::NewData)
        decoder.takeSample(reader.data());
    if (!connected || fetched == IRacingTelemetryReader::Fetch::Lost ||
        !reader.isLive(mapping.data(), mapping.size())) {
        writeLine(L" simulation lost. Waiting for simulation to (re)start.");
        return false;
    }
    decoder.computeOutput(output);
    return true;
}

}  // namespace Source::IRacing
