#pragma once

#include <windows.h>

namespace core::memory {

// The one owner of a kernel handle (event, mutex, mapping, file, process, thread,
// snapshot): it closes the handle when it is replaced or destroyed. Null and
// INVALID_HANDLE_VALUE both mean none, since the creating functions give one or the other
// on failure; get() gives null for none. Move-only.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle(normalise(handle)) {}
    ~KernelHandle() { reset(); }
    KernelHandle(KernelHandle&& other) noexcept : handle(other.release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept;
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    HANDLE get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }

    // Closes the owned handle, if any, and owns replacement instead. False when closing
    // failed (GetLastError tells why); the old handle is given up either way.
    bool reset(HANDLE replacement = nullptr);
    // Gives the handle up without closing it; the caller owns it then.
    HANDLE release();

private:
    static HANDLE normalise(HANDLE value) { return value == INVALID_HANDLE_VALUE ? nullptr : value; }

    HANDLE handle = nullptr;
};

}  // namespace core::memory
