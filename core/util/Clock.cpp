#include "core/util/Clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

#include <atomic>

namespace core::util {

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

// Read on every thread that measures time; a test installs its counter between runs.
std::atomic<Clock::CountFunction> installedCount{nullptr};
std::atomic<std::int64_t> installedFrequency{0};

}  // namespace

std::int64_t Clock::frequency() {
    return installedCount.load() != nullptr ? installedFrequency.load() : realFrequency();
}

std::int64_t Clock::count() {
    const CountFunction function = installedCount.load();
    return function != nullptr ? function() : realCount();
}

double Clock::seconds() {
    return static_cast<double>(count()) / static_cast<double>(frequency());
}

void Clock::install(CountFunction countFunction, std::int64_t countFrequency) {
    if (countFunction == nullptr || countFrequency <= 0) {
        installedCount = nullptr;
        installedFrequency = 0;
        return;
    }
    installedFrequency = countFrequency;
    installedCount = countFunction;
}

}  // namespace core::util
