#pragma once

#include "plugins/publisher/TelemetryPublisher.h"
#include "plugins/rfactorfamily/HostTelemetryLayout.h"
#include "plugins/rfactorfamily/RFactorTelemetryWriter.h"

namespace Plugin::RFactorFamily {

// What the rFactor 2, rFactor and Kart Racing Pro plug-ins share: the start and stop of
// their publication (exclusive mutex), the reset, and the update from a host's block. A
// plug-in keeps only its host's calls and where its host's values lie. Only the reset and
// the update test the active flag. Nothing here throws.
class RFactorRecordPublisher {
public:
    enum class StartResult {
        Started,
        // The mapping, its view or the mutex's security descriptor could not be made.
        SetUpFailed,
        // The mutex is missing, held or already exists: another publisher, or a reader
        // still holding the previous one.
        MutexFailed,
    };

    explicit RFactorRecordPublisher(const Publication& publication);

    // Log file, mapping and view, the record reset, then the mutex. A failed start
    // releases what it made and leaves the publisher inactive.
    StartResult start(const char* location);
    void stop();
    bool isActive() const { return publisher.isActive(); }

    // Zero with an identity orientation, published.
    void reset();
    // One host update: counter, time step and vectors from the host's block.
    void update(const HostTelemetryLayout& layout, const unsigned char* block);
    void update(const HostTelemetryLayout& layout, const unsigned char* block, float dt);

private:
    void publish();

    TelemetryPublisher<RFactorTelemetry> publisher;
    RFactorTelemetryWriter writer;
};

}  // namespace Plugin::RFactorFamily
