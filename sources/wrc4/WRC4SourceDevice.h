#pragma once

#include <cstdint>

#include "sources/processexplorer/MemorySourceDevice.h"
#include "sources/wrc4/WRC4Motion.h"

namespace Source::WRC4 {

// WRC 4 (source id 17): a time stamp and the car's world matrix at the end of a five-level
// pointer chain from the game's "Engine.dll".
class WRC4SourceDevice : public ProcessMemory::MemorySourceDevice {
public:
    explicit WRC4SourceDevice(SourceDeviceLogger* logger);

    bool getOutput(SourceOutput& output) override;

protected:
    DWORD findGame() override;
    void resetHistory() override { motion.reset(); }

private:
    bool readCar(WRC4CarBlocks& blocks) const;

    std::uint32_t engineBase = 0;
    WRC4Motion motion;
};

}  // namespace Source::WRC4
