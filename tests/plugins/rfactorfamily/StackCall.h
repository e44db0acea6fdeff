#pragma once

#include <cstddef>
#include <cstdint>

namespace hostabi {

#if defined(__i386__)

enum class Convention {
    Cdecl,     // the caller removes the arguments
    Stdcall,   // the callee removes them
    Thiscall,  // the callee removes them; the object in ecx
};

struct StackCallResult {
    std::uint32_t eax = 0;
    std::uint32_t edx = 0;
    // What the callee took off the stack: the arguments' bytes for stdcall and thiscall, 0
    // for cdecl, when it was declared as its caller calls it.
    int poppedBytes = 0;
};

// Calls entry as a 32-bit host does, with words pushed as its arguments (words[0] nearest
// the return address) and object in ecx, and measures the stack around the call. The
// caller's stack is restored whatever the callee did to it, so a wrong pop shows as a
// number instead of a crash.
StackCallResult callOnStack(void* entry, void* object, const std::uint32_t* words, std::size_t count);

// The bytes a callee of this convention must pop for count argument words.
constexpr int expectedPop(Convention convention, std::size_t count) {
    return convention == Convention::Cdecl ? 0 : static_cast<int>(4 * count);
}

#endif

}  // namespace hostabi
