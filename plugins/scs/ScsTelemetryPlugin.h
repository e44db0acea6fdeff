#pragma once

#include <cstdint>

#include "core/records/EuroTruckTelemetry.h"
#include "plugins/publisher/TelemetryPublisher.h"
#include "plugins/scs/EuroTruckTelemetryComposer.h"
#include "plugins/scs/ScsTelemetryApi.h"

namespace Plugin::Scs {

// Everything the plug-in keeps between the game's calls. One object lives for the life of
// the library; the exported entry points forward to it, and the game calls every callback
// on its own thread. A frame's values arrive channel by channel between frame start and
// frame end: they are composed in the plug-in's memory and published whole at frame end.
class ScsTelemetryPlugin {
public:
    ScsTelemetryPlugin();
    ScsTelemetryPlugin(const ScsTelemetryPlugin&) = delete;
    ScsTelemetryPlugin& operator=(const ScsTelemetryPlugin&) = delete;

    static ScsTelemetryPlugin& instance();

    // The game's entry points.
    Result init(std::uint32_t version, const InitParameters* parameters);
    void shutdown();

private:
    static void MORVA_SCS_CALL frameStart(std::uint32_t event, const void* eventInfo, void* context);
    static void MORVA_SCS_CALL frameEnd(std::uint32_t event, const void* eventInfo, void* context);
    static void MORVA_SCS_CALL ignoreEvent(std::uint32_t event, const void* eventInfo, void* context);
    static void MORVA_SCS_CALL configuration(std::uint32_t event, const void* eventInfo, void* context);
    // Channel callbacks: the context is the offset of the channel's field in the record.
    static void MORVA_SCS_CALL storeVector(const char* name, std::uint32_t index, const Value* value, void* context);
    static void MORVA_SCS_CALL storeOrientation(const char* name, std::uint32_t index, const Value* value,
                                                void* context);
    static void MORVA_SCS_CALL storeFloat(const char* name, std::uint32_t index, const Value* value, void* context);

    bool registerEvents(const InitParameters& parameters);
    void registerChannels(const InitParameters& parameters);
    void onConfiguration(const Configuration& configuration);

    TelemetryPublisher<EuroTruckTelemetry> publisher;
    EuroTruckTelemetryComposer composer;
    // The counter of the frame last published; 0, the zeroed record's, after a start.
    std::int32_t publishedCounter = 0;
};

}  // namespace Plugin::Scs
