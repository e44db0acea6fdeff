#pragma once

#include <cstdint>

#include "core/filter/PerformanceCounter.h"

// Drives the filters' performance counter by hand: one count per microsecond.
class FakeCounter {
public:
    FakeCounter() {
        now() = 0;
        core::filter::PerformanceCounter::install(&read, 1000000);
    }
    ~FakeCounter() { core::filter::PerformanceCounter::install(nullptr, 0); }
    void advanceSeconds(double s) { now() += static_cast<std::int64_t>(s * 1e6 + 0.5); }
    void advanceCounts(std::int64_t c) { now() += c; }

private:
    static std::int64_t& now() {
        static std::int64_t value = 0;
        return value;
    }
    static std::int64_t read() { return now(); }
};
