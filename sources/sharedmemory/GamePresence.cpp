#include "sources/sharedmemory/GamePresence.h"

#include <windows.h>

#include "core/memory/KernelHandle.h"

namespace Source {

bool GamePresence::isPresent() const {
    const core::memory::KernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, name));
    return static_cast<bool>(mutex);
}

bool GamePresence::isStillPresent() {
    if (++calls < testEvery)
        return true;
    if (!isPresent())
        return false;
    calls = 0;
    return true;
}

}  // namespace Source
