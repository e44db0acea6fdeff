#include "core/memory/NamedMutex.h"

namespace core::memory {

KernelHandle openNamedMutex(const wchar_t* name) {
    KernelHandle mutex(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name));
    if (!mutex && GetLastError() == ERROR_ACCESS_DENIED) {
        mutex.reset(OpenMutexW(SYNCHRONIZE, FALSE, name));
    }
    return mutex;
}

}  // namespace core::memory
