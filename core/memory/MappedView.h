#pragma once

#include <windows.h>

namespace core::memory {

// The one owner of a view that MapViewOfFile gave: it unmaps the view when it is replaced
// or destroyed. Null means none. Move-only.
class MappedView {
public:
    MappedView() = default;
    explicit MappedView(void* address) : address(address) {}
    ~MappedView() { reset(); }
    MappedView(MappedView&& other) noexcept : address(other.release()) {}
    MappedView& operator=(MappedView&& other) noexcept;
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;

    void* get() const { return address; }
    unsigned char* data() const { return static_cast<unsigned char*>(address); }
    explicit operator bool() const { return address != nullptr; }

    // Unmaps the owned view, if any, and owns replacement instead. False when unmapping
    // failed (GetLastError tells why); the old view is given up either way.
    bool reset(void* replacement = nullptr);
    // Gives the view up without unmapping it; the caller owns it then.
    void* release();

private:
    void* address = nullptr;
};

}  // namespace core::memory
