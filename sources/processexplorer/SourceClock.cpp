#include "sources/processexplorer/SourceClock.h"

#include "core/util/Clock.h"

namespace Source::ProcessMemory {

SourceClock::SourceClock() : frequency(core::util::Clock::frequency()) {}

double SourceClock::now() const {
    return static_cast<double>(core::util::Clock::count()) / static_cast<double>(frequency);
}

}  // namespace Source::ProcessMemory
