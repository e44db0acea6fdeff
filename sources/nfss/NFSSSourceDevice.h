#pragma once

#include <cstdint>

#include "sources/nfss/NFSSMotion.h"
#include "sources/processexplorer/MemorySourceDevice.h"

namespace Source::NFSS {

// NFS Shift ("SHIFT.exe") and Shift 2 Unleashed ("SHIFT2U.exe"), both in file version
// 1.0.2.0 (source id 13): the player car's state at the end of a three-level pointer
// chain from the game's main module.
class NFSSSourceDevice : public ProcessMemory::MemorySourceDevice {
public:
    explicit NFSSSourceDevice(SourceDeviceLogger* logger);

    bool getOutput(SourceOutput& output) override;

    // 1 for NFS Shift, 2 for Shift 2 Unleashed; 0 before a game was found.
    int game() const { return gameNumber; }
    // Where the car's chain starts, from the main module's base.
    std::uint32_t chainStart() const;

protected:
    DWORD findGame() override;
    void resetHistory() override { motion.reset(); }

private:
    bool readCar(NFSSCarBlocks& blocks) const;

    int gameNumber = 0;
    std::uint32_t mainModuleBase = 0;
    NFSSMotion motion;
};

}  // namespace Source::NFSS
