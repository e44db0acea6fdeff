#pragma once

#include "sources/forza/LoopbackExemption.h"
#include "sources/forza/NetworkIsolationApi.h"

namespace Source::Forza {

// The network-isolation calls through the system's entry points: SIDs in their string
// forms, and every block the calls allocate freed the way its documentation says.
class SystemNetworkIsolation : public NetworkIsolationCalls {
public:
    explicit SystemNetworkIsolation(const NetworkIsolationApi& api) : api(api) {}

    bool enumerateContainers(std::vector<AppContainer>& containers) override;
    bool readExemptions(std::vector<std::wstring>& sids) override;
    bool writeExemptions(const std::vector<std::wstring>& sids) override;

private:
    // The string form of a SID, or empty when it cannot be converted.
    std::wstring sidText(PSID sid) const;

    NetworkIsolationApi api;
};

}  // namespace Source::Forza
