#include "sources/sharedmemory/HeldMutex.h"

#include <windows.h>

namespace Source {

bool HeldMutex::open(const wchar_t* name) {
    mutex = core::memory::KernelHandle(OpenMutexW(SYNCHRONIZE, TRUE, name));
    return isOpen();
}

void HeldMutex::close() {
    mutex = core::memory::KernelHandle();
}

bool HeldMutex::isHeldElsewhere() {
    if (!mutex)
        return false;
    const DWORD result = WaitForSingleObject(mutex.get(), 0);
    if (result == WAIT_TIMEOUT)
        return true;
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)
        ReleaseMutex(mutex.get());
    return false;
}

}  // namespace Source
