#pragma once

#include <cstdint>

#include "tests/plugins/rfactorfamily/HostSlotTable.h"

namespace hostabi {

// The arguments of one call; each slot takes those its kind names, in this order.
struct SlotCall {
    unsigned int flags = 0;
    void* pointer = nullptr;
    std::int32_t integer = 0;
    float single = 0.0f;
    double number = 0.0;
    void* secondPointer = nullptr;
};

// Calls slot.index of the vtable at the start of object, as the host does: the object as
// the first argument, then the slot's own. Returns the slot's result widened by its
// return kind (0 for none).
std::uint64_t callSlot(void* object, const Slot& slot, const SlotCall& call);

}  // namespace hostabi
