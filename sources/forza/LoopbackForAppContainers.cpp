#include "sources/forza/LoopbackForAppContainers.h"

#include "core/log/Log.h"
#include "sources/forza/SystemLibrary.h"
#include "sources/forza/SystemNetworkIsolation.h"

namespace Source::Forza {

namespace {

const char* const location = "Source::Forza::enableLoopbackForAppContainers";

}  // namespace

bool enableLoopbackForAppContainers(const std::wstring& namePart) {
    const SystemLibrary firewall(L"firewallAPI.dll");
    if (!firewall.isLoaded()) {
        MORVA_LOG_WARNING(location,
                          "firewallAPI.dll not loaded from the system folder, error " << firewall.loadError());
        return false;
    }
    const SystemLibrary security(L"advapi32.dll");
    if (!security.isLoaded()) {
        MORVA_LOG_WARNING(location, "advapi32.dll not loaded from the system folder, error " << security.loadError());
        return false;
    }
    NetworkIsolationApi api;
    if (!firewall.find("NetworkIsolationEnumAppContainers", api.enumAppContainers) ||
        !firewall.find("NetworkIsolationFreeAppContainers", api.freeAppContainers) ||
        !firewall.find("NetworkIsolationGetAppContainerConfig", api.getAppContainerConfig) ||
        !firewall.find("NetworkIsolationSetAppContainerConfig", api.setAppContainerConfig) ||
        !security.find("ConvertSidToStringSidW", api.convertSidToStringSid) ||
        !security.find("ConvertStringSidToSidW", api.convertStringSidToSid)) {
        MORVA_LOG_WARNING(location, "The network isolation interface is incomplete");
        return false;
    }
    SystemNetworkIsolation calls(api);
    return addLoopbackExemptions(calls, namePart);
}

}  // namespace Source::Forza
