#pragma once

#include "plugins/rfactor/InternalsPluginV3.h"
#include "plugins/rfactorfamily/RFactorRecordPublisher.h"

namespace Plugin::RFactor {

// The rFactor internals plug-in: publishes the player's vehicle in the shared record. The
// host creates it through rFactorPluginInfo, owns it and calls it on its own thread; the
// slots not declared here keep the interface's defaults.
class rFactorPlugin final : public InternalsPluginV3 {
public:
    rFactorPlugin();

    void* deletingDestructor(unsigned int flags) override;
    PluginObjectInfo* GetInfo() override;
    void Startup() override;
    void Shutdown() override;
    bool WantsTelemetryUpdates() override;
    void StartSession() override;
    void EndSession() override;
    using InternalsPluginV3::UpdateTelemetry;
    // The extended telemetry of the second interface.
    void UpdateTelemetry(const ExtendedTelemetryInfo& info) override;

private:
    void resetTelemetry();

    RFactorFamily::RFactorRecordPublisher publisher;
};

}  // namespace Plugin::RFactor
