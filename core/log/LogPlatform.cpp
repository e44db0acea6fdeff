#include "core/log/LogPlatform.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#endif

namespace core::log::platform {

namespace {

#ifdef _WIN32
class LockObject {
public:
    LockObject() { InitializeCriticalSection(&section); }
    ~LockObject() { DeleteCriticalSection(&section); }
    void enter() { EnterCriticalSection(&section); }
    void leave() { LeaveCriticalSection(&section); }

private:
    CRITICAL_SECTION section;
};
#else
class LockObject {
public:
    void enter() { mutex.lock(); }
    void leave() { mutex.unlock(); }

private:
    std::recursive_mutex mutex;
};
#endif

// Made on first use, so it exists before any static initialiser can log.
LockObject& lockObject() {
    static LockObject object;
    return object;
}

// Also made during static initialisation, so the lock outlives the logger at exit.
const bool lockMadeEarly = (lockObject(), true);

}  // namespace

LocalTime localTime() {
#ifdef _WIN32
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
#else
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
#endif
}

unsigned long currentThreadId() {
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return static_cast<unsigned long>(syscall(SYS_gettid));
#endif
}

void enterLock() {
    (void)lockMadeEarly;
    lockObject().enter();
}

void leaveLock() {
    lockObject().leave();
}

}  // namespace core::log::platform
