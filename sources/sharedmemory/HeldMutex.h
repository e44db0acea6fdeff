#pragma once

#include <windows.h>

#include "core/memory/KernelHandle.h"

namespace Source {

// A game's application mutex, which the game holds for as long as it runs. Opened with
// SYNCHRONIZE and polled with a zero wait: a time-out means the game still holds it.
class HeldMutex {
public:
    // Opens the named mutex; false when it does not exist.
    bool open(const wchar_t* name);
    void close();
    bool isOpen() const { return static_cast<bool>(mutex); }

    // True while another process owns the mutex.
    bool isHeldElsewhere();

    // A zero wait on a liveness mutex; its result. A wait that takes the mutex (free or
    // abandoned) releases it again at once: a mutex left owned by this thread would stay
    // owned after its handle is closed, and a game that came back would find it taken.
    static DWORD zeroWait(HANDLE mutex);

private:
    core::memory::KernelHandle mutex;
};

}  // namespace Source
