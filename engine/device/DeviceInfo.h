#pragma once

#include <cstdint>

namespace Morva {

// The seat's run mode as its device info reports it.
enum DeviceMode : std::uint8_t {
    DEVICE_MODE_UNKNOWN = 0,     // not connected
    DEVICE_MODE_BOOTLOADER = 1,  // "BL mode": boot loader running, firmware stopped
    DEVICE_MODE_FIRMWARE = 2     // "FW mode": firmware running
};

// Bytes 2..8 of the GET DEVICE INFO reply. Versions are most significant first; a first
// firmware byte of 255 means no firmware has started since the last update.
struct DeviceInfo {
    std::uint8_t mode;
    std::uint8_t hardwareVersion[3];
    std::uint8_t firmwareVersion[3];

    // Mode unknown, every version byte 255.
    static DeviceInfo resetValue() { return DeviceInfo{DEVICE_MODE_UNKNOWN, {255, 255, 255}, {255, 255, 255}}; }
};
static_assert(sizeof(DeviceInfo) == 7, "the device info is 7 bytes of the reply");

}  // namespace Morva
