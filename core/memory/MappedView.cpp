#include "core/memory/MappedView.h"

namespace core::memory {

MappedView& MappedView::operator=(MappedView&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

bool MappedView::reset(void* replacement) {
    void* const old = address;
    address = replacement;
    return old == nullptr || old == address || UnmapViewOfFile(old) != FALSE;
}

void* MappedView::release() {
    void* const old = address;
    address = nullptr;
    return old;
}

}  // namespace core::memory
