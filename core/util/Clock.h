#pragma once

#include <cstdint>

namespace core::util {

// The one clock of the program: the performance counter, read by the dispatcher, the
// forces window, the filters and every source that measures time. The real counter is
// the default; tests install a function of their own to drive time by hand.
class Clock {
public:
    using CountFunction = std::int64_t (*)();

    // Counts per second.
    static std::int64_t frequency();
    static std::int64_t count();
    // count / frequency, in double.
    static double seconds();

    // Replaces the counter (counts at the given frequency); null, or a frequency that is
    // not positive, restores the real one.
    static void install(CountFunction countFunction, std::int64_t countFrequency);
};

}  // namespace core::util
