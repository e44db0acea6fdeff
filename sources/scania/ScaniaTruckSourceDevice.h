#pragma once

#include <cstdint>

#include "sources/processexplorer/MemorySourceDevice.h"
#include "sources/scania/ScaniaTruckMotion.h"

namespace Source::ScaniaTruck {

// Scania Truck Simulator 1.6.1 (source id 19): the truck's state and engine rpm at the ends
// of two pointer chains from the game's main module, with the truck's effects.
class ScaniaTruckSourceDevice : public ProcessMemory::MemorySourceDevice {
public:
    explicit ScaniaTruckSourceDevice(SourceDeviceLogger* logger);

    bool getOutput(SourceOutput& output) override;

protected:
    DWORD findGame() override;
    void resetHistory() override { motion.reset(); }

private:
    bool readTruck(ScaniaTruckBlocks& blocks) const;

    std::uint32_t mainModuleBase = 0;
    ScaniaTruckMotion motion;
};

}  // namespace Source::ScaniaTruck
