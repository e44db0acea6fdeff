#include "sources/sharedmemory/HeldMutex.h"

#include <windows.h>

#include "core/memory/NamedMutex.h"

namespace Source {

bool HeldMutex::open(const wchar_t* name) {
    mutex = core::memory::openNamedMutex(name);
    return isOpen();
}

void HeldMutex::close() {
    mutex = core::memory::KernelHandle();
}

bool HeldMutex::isHeldElsewhere() {
    return mutex && zeroWait(mutex.get()) == WAIT_TIMEOUT;
}

DWORD HeldMutex::zeroWait(HANDLE mutex) {
    const DWORD result = WaitForSingleObject(mutex, 0);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)
        ReleaseMutex(mutex);
    return result;
}

}  // namespace Source
