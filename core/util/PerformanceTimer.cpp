#include "core/util/PerformanceTimer.h"

#include "core/util/Clock.h"

namespace core::util {

PerformanceTimer::PerformanceTimer() : lastCount(Clock::count()) {}

double PerformanceTimer::getElapsedTime() {
    const std::int64_t now = Clock::count();
    const double elapsed = static_cast<double>(now - lastCount) / static_cast<double>(Clock::frequency());
    lastCount = now;
    return elapsed;
}

double PerformanceTimer::getTime() const {
    return Clock::seconds();
}

}  // namespace core::util
