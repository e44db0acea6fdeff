#include "sources/forza/LoopbackForAppContainers.h"

#include "core/log/Log.h"

namespace Source::Forza {

// A native build has no Windows network isolation to adjust.
bool enableLoopbackForAppContainers(const std::wstring&) {
    MORVA_LOG_WARNING("Source::Forza::enableLoopbackForAppContainers", "No network isolation on this system");
    return false;
}

}  // namespace Source::Forza
