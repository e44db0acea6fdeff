#include "sources/scania/ScaniaTruckSourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/processexplorer/ProcessMemory.h"
#include "sources/interface/HoldRequest.h"

namespace Source::ScaniaTruck {

namespace {

constexpr const wchar_t* executableName = L"scania_truck_driving_simulator.exe";
// File version 1.6.1, as its two words.
constexpr std::uint32_t requiredVersionMS = 0x00010006;
constexpr std::uint32_t requiredVersionLS = 0xC66A0001;

}  // namespace

ScaniaTruckSourceDevice::ScaniaTruckSourceDevice(SourceDeviceLogger* logger)
    : MemorySourceDevice(logger, sourceDisplayNames[static_cast<int>(SourceId::ScaniaTruck)]),
      motion(getHandlingLever(SourceId::ScaniaTruck)) {}

DWORD ScaniaTruckSourceDevice::findGame() {
    DWORD id = 0;
    std::uint32_t versionMS = 0;
    std::uint32_t versionLS = 0;
    if (!ProcessMemory::findProcessMainModule(executableName, id, mainModuleBase, versionMS, versionLS)) {
        return 0;
    }
    if (versionMS != requiredVersionMS || versionLS != requiredVersionLS) {
        writeLine(L" Error: Unsupported version of Scania Truck Simulator found. Version 1.6.1 required.");
        return 0;
    }
    return id;
}

bool ScaniaTruckSourceDevice::readTruck(ScaniaTruckBlocks& b) const {
    using B = ScaniaTruckBlocks;
    const auto* t = B::truckChainOffsets;
    const auto* r = B::rpmChainOffsets;
    const std::uint32_t truck =
        ProcessMemory::readPointerChain(process(), mainModuleBase + B::truckChainStart, 4, t[0], t[1], t[2], t[3]);
    const std::uint32_t rpm =
        ProcessMemory::readPointerChain(process(), mainModuleBase + B::rpmChainStart, 3, r[0], r[1], r[2]);
    return truck != 0 && rpm != 0 && read(truck + B::matrixOffset, b.matrix, sizeof b.matrix) &&
           read(truck + B::velocityOffset, b.velocity, sizeof b.velocity) &&
           read(truck + B::accelerationOffset, b.acceleration, sizeof b.acceleration) &&
           read(truck + B::angularVelocityOffset, b.angularVelocity, sizeof b.angularVelocity) &&
           read(rpm, &b.rpm, sizeof b.rpm);
}

bool ScaniaTruckSourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    ScaniaTruckBlocks blocks{};
    if (!readTruck(blocks)) {
        return unreadable(motion.hasSample());
    }
    motion.update(blocks, output);
    return true;
}

}  // namespace Source::ScaniaTruck
