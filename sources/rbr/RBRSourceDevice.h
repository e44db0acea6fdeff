#pragma once

#include <cstdint>

#include "sources/processexplorer/MemorySourceDevice.h"
#include "sources/rbr/RBRMotion.h"

namespace Source::RBR {

// Richard Burns Rally (source id 4): the player car's state read from the game's memory,
// where a version byte tells which build runs and so where the car pointer lies.
class RBRSourceDevice : public ProcessMemory::MemorySourceDevice {
public:
    static constexpr std::uint32_t versionAddress = 0x4860F5;

    explicit RBRSourceDevice(SourceDeviceLogger* logger);

    bool getOutput(SourceOutput& output) override;

    // The address of the car pointer for a version byte; 0 for a build that is not known.
    static std::uint32_t carPointerAddress(std::uint8_t version);

protected:
    DWORD findGame() override;
    // Reads the version byte and chooses the car pointer's address by it.
    bool confirmGame() override;
    void resetHistory() override { motion.reset(); }

private:
    bool readCar(std::uint32_t car, RBRCarBlocks& blocks) const;

    std::uint32_t carPointer = 0;
    RBRMotion motion;
};

}  // namespace Source::RBR
