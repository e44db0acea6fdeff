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

}  // namespace

GuzzlersSourceDevice::GuzzlersSourceDevice(SourceDeviceLogger* logger)
    : SourceDevice(logger),
      motion(getHandlingLever(SourceId::Guzzlers)),
      otherHelpers(logger, sourceDisplayNames[static_cast<int>(SourceId::Guzzlers)], L"MorvaExplorer64") {}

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
    if (discovery.isFound() && PE::HasTargetExited()) {
        // A game that ended while it settled is lost like one that ends later.
        writeLine(L" lost. Waiting for simulation to (re)start");
        PE::DisconnectProcess();
        discovery.forget();
    }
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
        writeLine(L" lost. Waiting for simulation to (re)start");
        return false;
    }
    motion.update(blocks, time, output);
    return true;
}

void GuzzlersSourceDevice::writeLine(const wchar_t* text) {
    ProcessMemory::writeSourceLine(logger, sourceDisplayNames[static_cast<int>(SourceId::Guzzlers)], text);
}

}  // namespace Source::Guzzlers
