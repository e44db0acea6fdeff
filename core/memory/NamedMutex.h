#pragma once

#include <windows.h>

#include "core/memory/KernelHandle.h"

namespace core::memory {

// Opens another program's named mutex for waits: with SYNCHRONIZE and MUTEX_MODIFY_STATE,
// because a wait that takes the mutex must give it back and ReleaseMutex needs the modify
// right on Windows. A mutex whose security grants only SYNCHRONIZE is opened with that
// (then it can be waited on, not released). None when it does not exist.
KernelHandle openNamedMutex(const wchar_t* name);

}  // namespace core::memory
