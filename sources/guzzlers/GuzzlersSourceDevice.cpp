#include "sources/guzzlers/GuzzlersSourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/interface/HoldRequest.h"
#include "sources/processexplorer/MemorySourceDevice.h"
#include "sources/processexplorer/ProcessExplorer.h"

namespace Source::Guzzlers {

namespace PE = Source::ProcessExplorer;

namespace {

constexpr std::uint32_t requiredVersionMS = 0x00010008;
constexpr std::uint32_t requiredVersionLS = 0;

const wchar_t* displayName() {
    return sourceDisplayNames[static_cast<int>(SourceId::Guzzlers)];
}

}  // namespace

GuzzlersSourceDevice::GuzzlersSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      motion(getHandlingLever(SourceId::Guzzlers)),
      otherHelpers(logger, displayName(), L"MorvaExplorer64") {}

GuzzlersSourceDevice::~GuzzlersSourceDevice() {
    if (discovery.isFound()) {
        PE::DisconnectProcess();
    }
    PE::KillMorvaExplorer64IfExists();
}

bool GuzzlersSourceDevice::init(const Profile::SourceProfile_1&) {
    writeLine(L" Waiting for simulation to start.");
    return true;
}

bool GuzzlersSourceDevice::connect() {
    motion.reset();
    ProcessMemory::releaseEndedTarget(discovery, logger, displayName());
    if (!discovery.isFound()) {
        PE::ProcessInfo info;
        if (!PE::ConnectProcess(L"GasGuzzlers.exe", info)) {
            otherHelpers.tell(info.otherHelpers);
            return false;
        }
        if (info.is64 || info.fileVersionMS != requiredVersionMS || info.fileVersionLS != requiredVersionLS) {
            writeLine(L" Error: Unsupported version of Gas Guzzlers found. Supported version is 1.8.0.0 32 bits");
            // Nothing stays held for a game that is not read.
            PE::DisconnectProcess();
            return false;
        }
        discovery.found();
    }
    if (!discovery.settled()) {
        return false;
    }
    connected = true;
    writeLine(L" found.");
    return true;
}

void GuzzlersSourceDevice::disconnect() {
    PE::DisconnectProcess();
    discovery.forget();
    connected = false;
}

bool GuzzlersSourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    using B = GuzzlersCarBlocks;
    GuzzlersCarBlocks blocks{};
    const bool read =
        PE::ReadMultipleLevelMemory(blocks.matrix, sizeof blocks.matrix, B::levels, B::moduleName, B::startOffset,
                                    B::levelOffsets[0], B::levelOffsets[1], B::levelOffsets[2]);
    // Read time kept in double: rounded to float it would stop telling 10 ms apart after
    // about 36 hours of uptime.
    const double time = discovery.now();
    if (!read) {
        ProcessMemory::writeSourceLost(logger, displayName());
        return false;
    }
    motion.update(blocks, time, output);
    return true;
}

void GuzzlersSourceDevice::writeLine(const wchar_t* text) {
    ProcessMemory::writeSourceLine(logger, displayName(), text);
}

}  // namespace Source::Guzzlers
