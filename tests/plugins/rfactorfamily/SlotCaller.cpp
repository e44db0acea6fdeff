#include "tests/plugins/rfactorfamily/SlotCaller.h"

#include <cstring>

#include "tests/plugins/pluginhost/StackCall.h"

#if defined(__i386__)
#include <vector>
#endif

namespace hostabi {

namespace {

alignas(16) unsigned char zeroed[8192];

using Entry = void (*)();

Entry entryOf(void* object, int index) {
    Entry* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    return table[index];
}

#if defined(__i386__)

// thiscall: the host pushes the arguments as words, last first, and the slot pops them.
template <typename T>
void push(std::vector<std::uint32_t>& words, T value) {
    std::uint32_t parts[sizeof(T) / 4];
    std::memcpy(parts, &value, sizeof parts);
    words.insert(words.end(), parts, parts + sizeof(T) / 4);
}

std::vector<std::uint32_t> wordsOf(Arguments arguments, const SlotCall& c) {
    std::vector<std::uint32_t> words;
    switch (arguments) {
        case Arguments::None:
            break;
        case Arguments::Flags:
            push(words, c.flags);
            break;
        case Arguments::Pointer:
            push(words, c.pointer);
            break;
        case Arguments::Int32:
            push(words, c.integer);
            break;
        case Arguments::Float:
            push(words, c.single);
            break;
        case Arguments::Double:
            push(words, c.number);
            break;
        case Arguments::PointerPointer:
            push(words, c.pointer);
            push(words, c.secondPointer);
            break;
        case Arguments::DoublePointer:
            push(words, c.number);
            push(words, c.pointer);
            break;
    }
    return words;
}

SlotResult dispatch(Entry entry, void* object, const Slot& slot, const SlotCall& call) {
    const std::vector<std::uint32_t> words = wordsOf(slot.arguments, call);
    const StackCallResult r =
        callOnStack(reinterpret_cast<void*>(entry), object, words.data(), words.size());
    SlotResult result;
    result.poppedBytes = r.poppedBytes;
    switch (slot.returns) {
        case Returns::Nothing:
            break;
        case Returns::Bool:
            result.value = (r.eax & 0xFFu) != 0 ? 1 : 0;
            break;
        case Returns::Byte:
            result.value = r.eax & 0xFFu;
            break;
        case Returns::Int32:
        case Returns::Pointer:
            result.value = r.eax;
            break;
    }
    return result;
}

#else

// A member function called through a plain pointer: on x86-64 (both Windows and System V)
// the object is the first argument of the same register sequence.
template <typename Result, typename... Parameters>
Result invoke(Entry entry, void* object, Parameters... parameters) {
    return reinterpret_cast<Result (*)(void*, Parameters...)>(entry)(object, parameters...);
}

template <typename Result>
Result typed(Entry entry, void* object, Arguments arguments, const SlotCall& c) {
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
        case Arguments::DoublePointer:
            return invoke<Result>(entry, object, c.number, c.pointer);
    }
    return Result();
}

SlotResult dispatch(Entry entry, void* object, const Slot& slot, const SlotCall& call) {
    SlotResult result;
    result.poppedBytes = slot.poppedBytes;
    switch (slot.returns) {
        case Returns::Nothing:
            typed<void>(entry, object, slot.arguments, call);
            break;
        case Returns::Bool:
            result.value = typed<bool>(entry, object, slot.arguments, call) ? 1 : 0;
            break;
        case Returns::Byte:
            result.value = typed<unsigned char>(entry, object, slot.arguments, call);
            break;
        case Returns::Int32:
            result.value = static_cast<std::uint32_t>(typed<std::int32_t>(entry, object, slot.arguments, call));
            break;
        case Returns::Pointer:
            result.value = reinterpret_cast<std::uintptr_t>(typed<void*>(entry, object, slot.arguments, call));
            break;
    }
    return result;
}

#endif

}  // namespace

SlotCall zeroedCall() {
    SlotCall call;
    call.pointer = zeroed;
    call.secondPointer = zeroed + 4096;
    return call;
}

SlotResult callSlot(void* object, const Slot& slot, const SlotCall& call) {
    return dispatch(entryOf(object, slot.index), object, slot, call);
}

std::string stackNote(const Slot& slot, const SlotResult& result) {
    return popNote(result.poppedBytes, slot.poppedBytes);
}

std::string describe(const Slot& slot, const SlotResult& result) {
    return std::to_string(result.value) + stackNote(slot, result);
}

std::string checked(const Slot& slot, const SlotResult& result) {
    return "ok" + stackNote(slot, result);
}

}  // namespace hostabi
