#include "core/filter/PerformanceCounter.h"

#include "core/util/PerformanceTimer.h"

namespace core::filter {

namespace {

PerformanceCounter::CountFunction installedCount = nullptr;
std::int64_t installedFrequency = 0;

}  // namespace

std::int64_t PerformanceCounter::frequency() {
    return installedCount != nullptr ? installedFrequency : core::util::PerformanceTimer::readFrequency();
}

std::int64_t PerformanceCounter::count() {
    return installedCount != nullptr ? installedCount() : core::util::PerformanceTimer::readCounter();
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
