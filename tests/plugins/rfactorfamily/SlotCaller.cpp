#include "tests/plugins/rfactorfamily/SlotCaller.h"

#include <cstring>

namespace hostabi {

namespace {

using Entry = void (*)();

Entry entryOf(void* object, int index) {
    Entry* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    return table[index];
}

// A member function called through a plain pointer: on x86-64 (both Windows and System V)
// the object is the first argument of the same register sequence.
template <typename Result, typename... Parameters>
Result invoke(Entry entry, void* object, Parameters... parameters) {
    return reinterpret_cast<Result (*)(void*, Parameters...)>(entry)(object, parameters...);
}

template <typename Result>
Result dispatch(Entry entry, void* object, Arguments arguments, const SlotCall& c) {
    switch (arguments) {
        case Arguments::None:
            return invoke<Result>(entry, object);
        case Arguments::Flags:
            return invoke<Result>(entry, object, c.flags);
        case Arguments::Pointer:
            return invoke<Result>(entry, object, c.pointer);
        case Arguments::Int32:
            return invoke<Result>(entry, object, c.integer);
        case Arguments::Float:
            return invoke<Result>(entry, object, c.single);
        case Arguments::Double:
            return invoke<Result>(entry, object, c.number);
        case Arguments::PointerPointer:
            return invoke<Result>(entry, object, c.pointer, c.secondPointer);
        case Arguments::Int32Pointer:
            return invoke<Result>(entry, object, c.integer, c.pointer);
        case Arguments::DoublePointer:
            return invoke<Result>(entry, object, c.number, c.pointer);
        case Arguments::PointerInt32Pointer:
            return invoke<Result>(entry, object, c.pointer, c.integer, c.secondPointer);
    }
    return Result();
}

}  // namespace

std::uint64_t callSlot(void* object, const Slot& slot, const SlotCall& call) {
    const Entry entry = entryOf(object, slot.index);
    switch (slot.returns) {
        case Returns::Nothing:
            dispatch<void>(entry, object, slot.arguments, call);
            return 0;
        case Returns::Bool:
            return dispatch<bool>(entry, object, slot.arguments, call) ? 1 : 0;
        case Returns::Byte:
            return dispatch<unsigned char>(entry, object, slot.arguments, call);
        case Returns::Int32:
            return static_cast<std::uint32_t>(dispatch<std::int32_t>(entry, object, slot.arguments, call));
        case Returns::Pointer:
            return reinterpret_cast<std::uintptr_t>(dispatch<void*>(entry, object, slot.arguments, call));
    }
    return 0;
}

}  // namespace hostabi
