#pragma once

#include <cstddef>
#include <new>

namespace core::matrix {

// Base of every class that holds GPVector3 members: heap instances land on a 16-byte
// boundary whatever the platform's malloc gives (8 bytes on 32-bit builds). Deleting
// through core::util::SharedPointer uses these operators too.
class AlignedObject {
public:
    static constexpr std::size_t alignment = 16;

    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void* operator new[](std::size_t size, std::align_val_t align);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
    static void operator delete(void* p, std::align_val_t align) noexcept;
    static void operator delete[](void* p, std::align_val_t align) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // The allocation itself, for code that places such objects by hand.
    static void* allocate(std::size_t size, std::size_t align = alignment);
    static void release(void* p) noexcept;
};

}  // namespace core::matrix
