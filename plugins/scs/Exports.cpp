// The two entry points that the game looks up in the plug-in library, exported under their
// plain names by the .def file. None lets an exception through to the game.

#include <type_traits>

#include "plugins/scs/ScsTelemetryApi.h"
#include "plugins/scs/ScsTelemetryPlugin.h"

using Plugin::Scs::ScsTelemetryPlugin;

extern "C" {

Plugin::Scs::Result MORVA_SCS_CALL scs_telemetry_init(std::uint32_t version,
                                                      const Plugin::Scs::InitParameters* parameters) {
    try {
        return ScsTelemetryPlugin::instance().init(version, parameters);
    } catch (...) {
        return Plugin::Scs::resultGenericError;
    }
}

void MORVA_SCS_CALL scs_telemetry_shutdown() {
    try {
        ScsTelemetryPlugin::instance().shutdown();
    } catch (...) {
    }
}
}

static_assert(std::is_same_v<decltype(&scs_telemetry_init), Plugin::Scs::InitFunction>);
static_assert(std::is_same_v<decltype(&scs_telemetry_shutdown), Plugin::Scs::ShutdownFunction>);
