#include "sources/wrc4/WRC4SourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/processexplorer/ProcessMemory.h"
#include "sources/interface/HoldRequest.h"

namespace Source::WRC4 {

WRC4SourceDevice::WRC4SourceDevice(SourceDeviceLogger* logger)
    : MemorySourceDevice(logger, sourceDisplayNames[static_cast<int>(SourceId::WRC4)]),
      motion(getHandlingLever(SourceId::WRC4)) {}

DWORD WRC4SourceDevice::findGame() {
    DWORD id = 0;
    std::uint32_t mainModuleBase = 0;
    // The game's version is read and not compared.
    std::uint32_t versionMS = 0;
    std::uint32_t versionLS = 0;
    if (!ProcessMemory::findProcessMainModule(L"WRC4.exe", id, mainModuleBase, versionMS, versionLS)) {
        return 0;
    }
    engineBase = ProcessMemory::findModuleBase(id, L"Engine.dll");
    return engineBase != 0 ? id : 0;
}

bool WRC4SourceDevice::readCar(WRC4CarBlocks& b) const {
    const auto* o = WRC4CarBlocks::chainOffsets;
    const std::uint32_t car = ProcessMemory::readPointerChain(process(), engineBase + WRC4CarBlocks::chainStart, 5,
                                                              o[0], o[1], o[2], o[3], o[4]);
    return car != 0 && read(car + WRC4CarBlocks::timeStampOffset, &b.timeStamp, sizeof b.timeStamp) &&
           read(car + WRC4CarBlocks::matrixOffset, b.matrix, sizeof b.matrix);
}

bool WRC4SourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    WRC4CarBlocks blocks{};
    if (!readCar(blocks)) {
        return unreadable(motion.hasSample());
    }
    motion.update(blocks, output);
    return true;
}

}  // namespace Source::WRC4
