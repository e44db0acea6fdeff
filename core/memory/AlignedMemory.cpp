#include "core/memory/AlignedMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace core::memory {

void* alignedMalloc(std::size_t size, std::size_t alignment) {
    // Room for the alignment and for the slot that remembers the raw address.
    const std::size_t extra = alignment + sizeof(void*) - 1;
    // A size that would wrap, or a heap that is out of memory, gives null: never a short
    // block, never a write near address 0.
    if (size > SIZE_MAX - extra) {
        return nullptr;
    }
    void* raw = std::malloc(size + extra);
    if (raw == nullptr) {
        return nullptr;
    }
    const auto rawAddress = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (rawAddress + extra) & ~static_cast<std::uintptr_t>(alignment - 1);
    void* result = reinterpret_cast<void*>(aligned);
    std::memcpy(static_cast<char*>(result) - sizeof(void*), &raw, sizeof(void*));
    return result;
}

void alignedFree(void* p) {
    if (p != nullptr) {
        void* raw;
        std::memcpy(&raw, static_cast<char*>(p) - sizeof(void*), sizeof(void*));
        std::free(raw);
    }
}

}  // namespace core::memory
