#pragma once

#include <cstdint>

namespace core::util {

// High-resolution timer over the performance counter.
class PerformanceTimer {
public:
    PerformanceTimer();

    // Seconds since construction or the previous call; that moment becomes the new start.
    double getElapsedTime();
    // The counter now, in seconds.
    double getTime() const;

    // The raw performance counter and its counts per second.
    static std::int64_t readCounter();
    static std::int64_t readFrequency();

private:
    std::int64_t frequency;
    std::int64_t lastCount;
};

}  // namespace core::util
