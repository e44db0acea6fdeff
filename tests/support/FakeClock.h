#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include "core/util/Clock.h"

namespace testsupport {

// Drives the program's clock by hand while it lives: one count per microsecond, from 0.
// Any thread may read or advance it.
class FakeClock {
public:
    static constexpr std::int64_t countsPerSecond = 1000000;

    FakeClock() {
        now() = 0;
        core::util::Clock::install(&read, countsPerSecond);
    }
    ~FakeClock() { core::util::Clock::install(nullptr, 0); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void advanceSeconds(double seconds) { now() += std::llround(seconds * countsPerSecond); }
    void advanceCounts(std::int64_t counts) { now() += counts; }

private:
    static std::atomic<std::int64_t>& now() {
        static std::atomic<std::int64_t> value{0};
        return value;
    }
    static std::int64_t read() { return now().load(); }
};

}  // namespace testsupport
