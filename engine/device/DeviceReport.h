#pragma once

#include <cstdint>

namespace Morva {

// One HID report of the seat, in both directions: byte 0 the report id (always 0),
// byte 1 the command code, then the command's payload; multi-byte fields little-endian.
struct DeviceReport {
    static constexpr int size = 65;
    unsigned char bytes[size];
};
static_assert(sizeof(DeviceReport) == 65, "a seat report is 65 bytes");

}  // namespace Morva
