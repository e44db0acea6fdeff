#include "plugins/kartracingpro/KartRacingProPlugin.h"

#include "core/util/Clock.h"
#include "core/records/Publications.h"
#include "plugins/kartracingpro/KRPHostLayout.h"

namespace Plugin::KartRacingPro {

namespace {

using core::util::Clock;

// Made when the library is loaded, so that the time of the first RunTelemetry before any
// start-up is measured from the load.
KartRacingProPlugin& plugin = KartRacingProPlugin::instance();

}  // namespace

KartRacingProPlugin::KartRacingProPlugin() : publisher(Publications::KartRacingPro), previousCount(Clock::count()) {}

KartRacingProPlugin& KartRacingProPlugin::instance() {
    static KartRacingProPlugin instance;
    return instance;
}

int KartRacingProPlugin::startup() {
    const RFactorFamily::RFactorRecordPublisher::StartResult result = publisher.start("Startup");
    previousCount = Clock::count();
    return result == RFactorFamily::RFactorRecordPublisher::StartResult::SetUpFailed ? -1 : 0;
}

void KartRacingProPlugin::shutdown() {
    publisher.stop();
}

void KartRacingProPlugin::reset() {
    publisher.reset();
}

void KartRacingProPlugin::runTelemetry(const void* data, int size) {
    kartData.copy(data, size);
    if (!publisher.isActive()) {
        return;
    }
    const std::int64_t now = Clock::count();
    const double dt = static_cast<double>(now - previousCount) / static_cast<double>(Clock::frequency());
    previousCount = now;
    publisher.update(hostLayout, kartData.bytes(), static_cast<float>(dt));
}

}  // namespace Plugin::KartRacingPro
