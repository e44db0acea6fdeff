#pragma once

#include <cstdint>
#include <string>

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

// The call that the fake hosts start from: both pointers into zeroed room for every structure
// a host passes (a plug-in reads only what it knows).
SlotCall zeroedCall();

struct SlotResult {
    // The slot's result widened by its return kind (0 for none).
    std::uint64_t value = 0;
    // The bytes the slot took off the host's stack; on 64-bit, where arguments travel in
    // registers, always the table's.
    int poppedBytes = 0;
};

// Calls slot.index of the vtable at the start of object, as the host does: the object as
// the first argument (in ecx on 32-bit), then the slot's own.
SlotResult callSlot(void* object, const Slot& slot, const SlotCall& call);

// For the fake hosts' replies: "" when the slot popped what the host pushed, else
// " popped N of M".
std::string stackNote(const Slot& slot, const SlotResult& result);
// The result's value followed by its stack note.
std::string describe(const Slot& slot, const SlotResult& result);
// "ok" followed by the stack note.
std::string checked(const Slot& slot, const SlotResult& result);

}  // namespace hostabi
