#pragma once

#include "plugins/rfactor2/InternalsPluginV06.h"
#include "plugins/rfactorfamily/RFactorRecordPublisher.h"

namespace Plugin::RFactor2 {

// The rFactor 2 internals plug-in: publishes the player's vehicle in the shared record.
// The host creates and owns the object and calls it on its own thread; the slots not
// declared here keep the interface's defaults.
class rFactor2Plugin final : public InternalsPluginV06 {
public:
    rFactor2Plugin();

    void* deletingDestructor(unsigned int flags) override;
    void Startup(std::int32_t version) override;
    void Shutdown() override;
    void StartSession() override;
    void EndSession() override;
    std::int32_t WantsTelemetryUpdates() override;
    void UpdateTelemetry(const TelemetryInfo& info) override;
    void Error(const char* message) override;

private:
    RFactorFamily::RFactorRecordPublisher publisher;
};

}  // namespace Plugin::RFactor2
