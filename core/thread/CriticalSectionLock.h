#pragma once

#include <windows.h>

namespace core::thread {

// Holds a critical section from construction until release or destruction.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CRITICAL_SECTION* criticalSection) : section(criticalSection), owned(true) {
        EnterCriticalSection(section);
    }
    ~CriticalSectionLock() { release(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

    void release() {
        if (owned) {
            LeaveCriticalSection(section);
            owned = false;
        }
    }

private:
    CRITICAL_SECTION* section;
    bool owned;
};

inline void deleteCriticalSection(CRITICAL_SECTION* section) {
    DeleteCriticalSection(section);
}

}  // namespace core::thread
