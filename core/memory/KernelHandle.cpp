#include "core/memory/KernelHandle.h"

namespace core::memory {

KernelHandle& KernelHandle::operator=(KernelHandle&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

bool KernelHandle::reset(HANDLE replacement) {
    const HANDLE old = handle;
    handle = normalise(replacement);
    return old == nullptr || old == handle || CloseHandle(old) != FALSE;
}

HANDLE KernelHandle::release() {
    const HANDLE old = handle;
    handle = nullptr;
    return old;
}

}  // namespace core::memory
