#pragma once

#include <cstdint>

#include "plugins/kartracingpro/KartDataCopy.h"
#include "plugins/rfactorfamily/RFactorRecordPublisher.h"

namespace Plugin::KartRacingPro {

// Everything the Kart Racing Pro plug-in keeps between the host's calls: one object for the
// life of the library, made when it is loaded. The exported functions forward to it; all
// calls come on the host's thread.
class KartRacingProPlugin {
public:
    KartRacingProPlugin();

    static KartRacingProPlugin& instance();

    // -1 when the mapping, its view or the security descriptor failed; 0 otherwise, also
    // when the mutex failed and the plug-in stays inactive.
    int startup();
    void shutdown();
    // Event and run notifications.
    void reset();
    void runTelemetry(const void* data, int size);

private:
    RFactorFamily::RFactorRecordPublisher publisher;
    KartDataCopy kartData;
    // The performance counter at the previous RunTelemetry, or at start-up.
    std::int64_t previousCount;
};

}  // namespace Plugin::KartRacingPro
