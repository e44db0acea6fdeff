#pragma once

#include <cstdint>

namespace core::util {

// Elapsed-time measurement on the program's clock (core::util::Clock).
class PerformanceTimer {
public:
    PerformanceTimer();

    // Seconds since construction or the previous call; that moment becomes the new start.
    double getElapsedTime();
    // The clock now, in seconds.
    double getTime() const;

private:
    std::int64_t lastCount;
};

}  // namespace core::util
