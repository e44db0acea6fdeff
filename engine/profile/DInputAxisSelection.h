#pragma once

#include <cstdint>
#include <string>

namespace core::DInput {

// One game-controller axis assigned to the controller-axis effect of a source profile.
// It is stored, read, copied and compared with the profile; nothing else uses it.
struct DInputAxisSelection {
    std::wstring name;  // the controller's label
    std::int32_t vendorId = 0;
    std::int32_t productId = 0;
    std::int32_t instance = 0;   // counts controllers of one vendor and product from 0
    std::int32_t axisIndex = 0;  // 0-based index into the controller's axes
    std::int32_t rangeMode = 0;  // 0 positive half, 1 negative half, 2 both
    bool invert = false;

    // Equal when all fields but the name are equal.
    bool operator==(const DInputAxisSelection& o) const {
        return vendorId == o.vendorId && productId == o.productId && instance == o.instance &&
               axisIndex == o.axisIndex && rangeMode == o.rangeMode && invert == o.invert;
    }
    bool operator!=(const DInputAxisSelection& o) const { return !(*this == o); }
};

}  // namespace core::DInput
