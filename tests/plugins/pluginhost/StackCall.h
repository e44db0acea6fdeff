#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace hostabi {

enum class Convention {
    Cdecl,     // the caller removes the arguments
    Stdcall,   // the callee removes them
    Thiscall,  // the callee removes them; the object in ecx
};

// The bytes a 32-bit callee of this convention must pop for count argument words.
constexpr int expectedPop(Convention convention, std::size_t count) {
    return convention == Convention::Cdecl ? 0 : static_cast<int>(4 * count);
}

// For a fake host's reply: "" when a callee popped the bytes expected, else
// " popped N of M".
inline std::string popNote(int popped, int expected) {
    if (popped == expected) {
        return "";
    }
    return " popped " + std::to_string(popped) + " of " + std::to_string(expected);
}

#if defined(__i386__)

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

template <typename T>
std::uint32_t wordOf(T value) {
    static_assert(sizeof(T) == 4, "one stack word per argument");
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

#endif

// Calls a plain function as its host does, by the host's convention. On 32-bit the stack is
// measured around the call, and a callee that pops other than the convention says appends
// " popped N of M" to note; on 64-bit, with one convention, the call goes through the
// function's type.
template <typename Result, typename... Parameters>
Result callChecked([[maybe_unused]] Convention convention, void* entry, [[maybe_unused]] std::string& note,
                   Parameters... parameters) {
#if defined(__i386__)
    const std::uint32_t words[] = {wordOf(parameters)..., 0};
    const StackCallResult r = callOnStack(entry, nullptr, words, sizeof...(Parameters));
    note += popNote(r.poppedBytes, expectedPop(convention, sizeof...(Parameters)));
    if constexpr (!std::is_void_v<Result>) {
        static_assert(sizeof(Result) == 4, "a 32-bit result");
        Result value;
        std::memcpy(&value, &r.eax, sizeof value);
        return value;
    }
#else
    return reinterpret_cast<Result (*)(Parameters...)>(entry)(parameters...);
#endif
}

// A cdecl function: the caller pops.
template <typename Result, typename... Parameters>
Result callCdecl(void* entry, std::string& note, Parameters... parameters) {
    return callChecked<Result>(Convention::Cdecl, entry, note, parameters...);
}

// A stdcall function: the callee pops.
template <typename Result, typename... Parameters>
Result callStdcall(void* entry, std::string& note, Parameters... parameters) {
    return callChecked<Result>(Convention::Stdcall, entry, note, parameters...);
}

}  // namespace hostabi
