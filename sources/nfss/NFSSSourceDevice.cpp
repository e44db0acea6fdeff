#include "sources/nfss/NFSSSourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/processexplorer/ProcessMemory.h"
#include "sources/interface/HoldRequest.h"

namespace Source::NFSS {

namespace {

// Where each game keeps its chain, and the version it must have (1.0.2.0).
struct Game {
    const wchar_t* executableName;
    std::uint32_t chainStart;
    std::uint32_t firstOffset;
    const wchar_t* versionError;
};

const Game games[2] = {
    {L"SHIFT.exe", 0x824D58, 48, L" Error: Unsupported version of NFS Shift found. Version 1.0.2.0 required."},
    {L"SHIFT2U.exe", 0xB7D750, 96,
     L" Error: Unsupported version of NFS Shift 2 Unleashed found. Version 1.0.2.0 required."},
};
constexpr std::uint32_t requiredVersionMS = 0x00010000;
constexpr std::uint32_t requiredVersionLS = 0x00020000;
constexpr std::uint32_t secondOffset = 28;

}  // namespace

NFSSSourceDevice::NFSSSourceDevice(SourceDeviceLogger* logger)
    : MemorySourceDevice(logger, sourceDisplayNames[static_cast<int>(SourceId::NFSS)]),
      motion(getHandlingLever(SourceId::NFSS)) {}

std::uint32_t NFSSSourceDevice::chainStart() const {
    return gameNumber == 0 ? 0 : mainModuleBase + games[gameNumber - 1].chainStart;
}

DWORD NFSSSourceDevice::findGame() {
    for (int i = 0; i < 2; ++i) {
        DWORD id = 0;
        std::uint32_t base = 0;
        std::uint32_t versionMS = 0;
        std::uint32_t versionLS = 0;
        if (!ProcessMemory::findProcessMainModule(games[i].executableName, id, base, versionMS, versionLS)) {
            continue;
        }
        gameNumber = i + 1;
        mainModuleBase = base;
        if (versionMS != requiredVersionMS || versionLS != requiredVersionLS) {
            writeLine(games[i].versionError);
            return 0;
        }
        return id;
    }
    return 0;
}

bool NFSSSourceDevice::readCar(NFSSCarBlocks& b) const {
    const std::uint32_t car =
        ProcessMemory::readPointerChain(process(), chainStart(), 3, games[gameNumber - 1].firstOffset, secondOffset, 0);
    return car != 0 && read(car + NFSSCarBlocks::timeStampOffset, &b.timeStamp, sizeof b.timeStamp) &&
           read(car + NFSSCarBlocks::positionOffset, b.position, sizeof b.position) &&
           read(car + NFSSCarBlocks::velocityOffset, b.velocity, sizeof b.velocity) &&
           read(car + NFSSCarBlocks::accelerationOffset, b.acceleration, sizeof b.acceleration) &&
           read(car + NFSSCarBlocks::angularVelocityOffset, b.angularVelocity, sizeof b.angularVelocity) &&
           read(car + NFSSCarBlocks::orientationOffset, b.orientation, sizeof b.orientation);
}

bool NFSSSourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    NFSSCarBlocks blocks{};
    if (!readCar(blocks)) {
        return unreadable(motion.hasSample());
    }
    motion.update(blocks, output);
    return true;
}

}  // namespace Source::NFSS
