#include "core/matrix/AlignedObject.h"

#include "core/memory/AlignedMemory.h"

namespace core::matrix {

void* AlignedObject::allocate(std::size_t size, std::size_t align) {
    if (align < alignment) {
        align = alignment;
    }
    void* p = core::memory::alignedMalloc(size == 0 ? 1 : size, align);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void AlignedObject::release(void* p) noexcept {
    core::memory::alignedFree(p);
}

void* AlignedObject::operator new(std::size_t size) {
    return allocate(size);
}
void* AlignedObject::operator new[](std::size_t size) {
    return allocate(size);
}
void* AlignedObject::operator new(std::size_t size, std::align_val_t align) {
    return allocate(size, static_cast<std::size_t>(align));
}
void* AlignedObject::operator new[](std::size_t size, std::align_val_t align) {
    return allocate(size, static_cast<std::size_t>(align));
}
void AlignedObject::operator delete(void* p) noexcept {
    release(p);
}
void AlignedObject::operator delete[](void* p) noexcept {
    release(p);
}
void AlignedObject::operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void AlignedObject::operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}

}  // namespace core::matrix
