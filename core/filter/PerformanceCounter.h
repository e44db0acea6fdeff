#pragma once

#include <cstdint>

namespace core::filter {

// The performance counter the time-measuring filters read. The real counter is the default;
// tests install a function of their own to drive time by hand.
class PerformanceCounter {
public:
    using CountFunction = std::int64_t (*)();

    static std::int64_t frequency();
    static std::int64_t count();
    // Counts per second; count / frequency in double.
    static double seconds();

    // Replaces the counter (counts at the given frequency); null restores the real one.
    static void install(CountFunction countFunction, std::int64_t countFrequency);
};

}  // namespace core::filter
