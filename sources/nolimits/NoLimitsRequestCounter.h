#pragma once

namespace Source::NoLimits {

// When the NoLimits 2 source sends its next telemetry request: after each complete reply,
// and after every tenth call without one. The count of calls without a reply serves the
// whole program and keeps its value from connection to connection.
class NoLimitsRequestCounter {
public:
    static constexpr unsigned missesPerRequest = 10;

    // Counts one call; true when a request is due now.
    static bool requestDue(bool replied);
    static unsigned misses();
    // Back to the count at program start.
    static void reset();
};

}  // namespace Source::NoLimits
