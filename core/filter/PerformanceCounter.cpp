#include "core/filter/PerformanceCounter.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

namespace core::filter {

namespace {

std::int64_t realFrequency() {
#ifdef _WIN32
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
#else
    return 1000000000;
#endif
}

std::int64_t realCount() {
#ifdef _WIN32
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

PerformanceCounter::CountFunction installedCount = nullptr;
std::int64_t installedFrequency = 0;

}  // namespace

std::int64_t PerformanceCounter::frequency() {
    return installedCount != nullptr ? installedFrequency : realFrequency();
}

std::int64_t PerformanceCounter::count() {
    return installedCount != nullptr ? installedCount() : realCount();
}

double PerformanceCounter::seconds() {
    return static_cast<double>(count()) / static_cast<double>(frequency());
}

void PerformanceCounter::install(CountFunction countFunction, std::int64_t countFrequency) {
    installedCount = countFunction;
    installedFrequency = countFunction != nullptr && countFrequency > 0 ? countFrequency : 0;
    if (installedFrequency == 0) {
        installedCount = nullptr;
    }
}

}  // namespace core::filter
