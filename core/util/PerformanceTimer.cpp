#include "core/util/PerformanceTimer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

namespace core::util {

std::int64_t PerformanceTimer::readFrequency() {
#ifdef _WIN32
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
#else
    return 1000000000;
#endif
}

std::int64_t PerformanceTimer::readCounter() {
#ifdef _WIN32
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

PerformanceTimer::PerformanceTimer() : frequency(readFrequency()), lastCount(readCounter()) {}

double PerformanceTimer::getElapsedTime() {
    const std::int64_t now = readCounter();
    const double elapsed = static_cast<double>(now - lastCount) / static_cast<double>(frequency);
    lastCount = now;
    return elapsed;
}

double PerformanceTimer::getTime() const {
    return static_cast<double>(readCounter()) / static_cast<double>(frequency);
}

}  // namespace core::util
