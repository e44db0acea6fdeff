#include "sources/rbr/RBRSourceDevice.h"

#include "sources/factory/SourceIds.h"
#include "sources/interface/HoldRequest.h"
#include "sources/processexplorer/ProcessMemory.h"

namespace Source::RBR {

RBRSourceDevice::RBRSourceDevice(SourceDeviceLogger* logger)
    : MemorySourceDevice(logger, sourceDisplayNames[static_cast<int>(SourceId::RBR)]),
      motion(getHandlingLever(SourceId::RBR)) {}

std::uint32_t RBRSourceDevice::carPointerAddress(std::uint8_t version) {
    switch (version) {
        case 0:
            return 0x8E1658;
        case 16:
            return 0x8CECC0;
        case 139:
            return 0x8E9F20;
        case 232:
            return 0x8EF660;
        default:
            return 0;
    }
}

DWORD RBRSourceDevice::findGame() {
    const DWORD id = ProcessMemory::findProcessId(L"RichardBurnsRally_SSE.exe");
    return id != 0 ? id : ProcessMemory::findProcessId(L"RichardBurnsRally_NoSSE.exe");
}

bool RBRSourceDevice::confirmGame() {
    std::uint8_t version = 0;
    if (!read(versionAddress, &version, sizeof version)) {
        // Only a game that still runs can refuse to be read.
        if (gameEnded()) {
            writeLost();
        } else {
            writeLine(L" Error: Unable to read from RBR. You may need higher privilege level.");
        }
        return false;
    }
    carPointer = carPointerAddress(version);
    if (carPointer == 0) {
        writeLine(L" Error: Unknown version of RBR found.");
        return false;
    }
    return true;
}

bool RBRSourceDevice::readCar(std::uint32_t car, RBRCarBlocks& b) const {
    return read(car + RBRCarBlocks::positionOffset, b.position, sizeof b.position) &&
           read(car + RBRCarBlocks::velocityOffset, b.velocity, sizeof b.velocity) &&
           read(car + RBRCarBlocks::accelerationOffset, b.acceleration, sizeof b.acceleration) &&
           read(car + RBRCarBlocks::reservedOffset, b.reserved, sizeof b.reserved) &&
           read(car + RBRCarBlocks::orientationOffset, b.orientation, sizeof b.orientation) &&
           read(car + RBRCarBlocks::angularVelocityOffset, b.angularVelocity, sizeof b.angularVelocity);
}

bool RBRSourceDevice::getOutput(SourceOutput& output) {
    beginOutput(output);
    std::uint32_t car = 0;
    const bool pointerRead = read(carPointer, &car, sizeof car);
    // No car, as in the menus.
    if (pointerRead && car == 0) {
        return true;
    }
    RBRCarBlocks blocks{};
    if (!pointerRead || !readCar(car, blocks)) {
        writeLost();
        return false;
    }
    motion.update(blocks, output);
    return true;
}

}  // namespace Source::RBR
