#include "sources/processexplorer/GameDiscovery.h"

#include "core/util/Clock.h"

namespace Source::ProcessMemory {

GameDiscovery::GameDiscovery(double settle) : settleSeconds(settle), frequency(core::util::Clock::frequency()) {}

double GameDiscovery::now() const {
    return static_cast<double>(core::util::Clock::count()) / static_cast<double>(frequency);
}

}  // namespace Source::ProcessMemory
