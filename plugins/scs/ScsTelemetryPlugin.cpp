#include "plugins/scs/ScsTelemetryPlugin.h"

#include <cstring>

#include "core/log/Log.h"
#include "core/records/Publications.h"

namespace Plugin::Scs {

namespace {

constexpr const char* initLocation = "scs_telemetry_init";
constexpr float defaultRpmLimit = 3000.0f;

void* fieldContext(std::size_t offset) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset));
}

std::size_t fieldOffset(void* context) {
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(context));
}

}  // namespace

ScsTelemetryPlugin::ScsTelemetryPlugin() : publisher(Publications::EuroTruck) {}

ScsTelemetryPlugin& ScsTelemetryPlugin::instance() {
    static ScsTelemetryPlugin plugin;
    return plugin;
}

Result ScsTelemetryPlugin::init(std::uint32_t version, const InitParameters* parameters) {
    TelemetryPublisher<EuroTruckTelemetry>::openLog();
    if (version != apiVersion100) {
        MORVA_LOG_WARNING(initLocation, "Unsupported version of telemetry.");
        return resultUnsupported;
    }
    if (parameters == nullptr) {
        return resultGenericError;
    }
    if (parameters->gameId != nullptr && std::strcmp(parameters->gameId, "eut2") == 0) {
        if (parameters->gameVersion < 0x00010000u) {
            MORVA_LOG_WARNING(initLocation, "Too old version of the game, some features might behave incorrectly");
        }
        if (parameters->gameVersion >> 16 > 1) {
            MORVA_LOG_WARNING(initLocation,
                              "Too new major version of the game, some features might behave incorrectly");
        }
    } else {
        MORVA_LOG_WARNING(initLocation, "Unsupported game, some features or values might behave incorrectly");
    }

    composer.restart();
    publishedCounter = 0;
    // The game calls scs_telemetry_shutdown only after a successful start, so every failure
    // stops the publisher itself: no mapping, and above all no mutex, stays behind.
    if (!publisher.createMapping(initLocation) || !publisher.createMutex(initLocation)) {
        publisher.stop();
        return resultGenericError;
    }
    if (!registerEvents(*parameters)) {
        if (parameters->log != nullptr) {
            parameters->log(logError, "Unable to register event callbacks");
        }
        MORVA_LOG_WARNING(initLocation, "Error: Unable to register event callbacks");
        publisher.stop();
        return resultGenericError;
    }
    registerChannels(*parameters);
    if (parameters->log != nullptr) {
        parameters->log(logMessage, "Initializing Morva Manager telemetry plugin");
    }
    return resultOk;
}

void ScsTelemetryPlugin::shutdown() {
    publisher.stop();
}

bool ScsTelemetryPlugin::registerEvents(const InitParameters& parameters) {
    const struct {
        std::uint32_t event;
        EventCallback callback;
    } events[] = {
        {eventFrameStart, &frameStart}, {eventFrameEnd, &frameEnd},           {eventPaused, &ignoreEvent},
        {eventStarted, &ignoreEvent},   {eventConfiguration, &configuration},
    };
    if (parameters.registerForEvent == nullptr) {
        return false;
    }
    for (const auto& entry : events) {
        if (parameters.registerForEvent(entry.event, entry.callback, nullptr) != resultOk) {
            return false;
        }
    }
    return true;
}

void ScsTelemetryPlugin::registerChannels(const InitParameters& parameters) {
    using Composer = EuroTruckTelemetryComposer;
    const struct {
        const char* name;
        std::uint32_t type;
        ChannelCallback callback;
        std::size_t offset;
    } channels[] = {
        {"truck.local.acceleration.linear", valueFloatVector, &storeVector, Composer::linearAcceleration},
        {"truck.local.velocity.linear", valueFloatVector, &storeVector, Composer::linearVelocity},
        {"truck.local.velocity.angular", valueFloatVector, &storeVector, Composer::angularVelocity},
        {"truck.local.acceleration.angular", valueFloatVector, &storeVector, Composer::angularAcceleration},
        {"truck.cabin.acceleration.angular", valueFloatVector, &storeVector, Composer::cabinAngularAcceleration},
        {"truck.world.placement", valueDoublePlacement, &storeOrientation, Composer::placementOrientation},
        {"truck.cabin.offset", valueDoublePlacement, &storeOrientation, Composer::cabinOrientation},
        {"truck.engine.rpm", valueFloat, &storeFloat, Composer::rpm},
    };
    if (parameters.registerForChannel == nullptr) {
        return;
    }
    // A channel the game does not offer simply stays 0.
    for (const auto& entry : channels) {
        parameters.registerForChannel(entry.name, noIndex, entry.type, 0, entry.callback, fieldContext(entry.offset));
    }
}

void MORVA_SCS_CALL ScsTelemetryPlugin::frameStart(std::uint32_t, const void* eventInfo, void*) {
    ScsTelemetryPlugin& plugin = instance();
    if (!plugin.publisher.isActive() || eventInfo == nullptr) {
        return;
    }
    const auto* info = static_cast<const FrameStart*>(eventInfo);
    plugin.composer.frameStart(info->flags, info->pausedSimulationTime);
}

void MORVA_SCS_CALL ScsTelemetryPlugin::frameEnd(std::uint32_t, const void*, void*) {
    ScsTelemetryPlugin& plugin = instance();
    // Each frame is published once: a reader tells a whole record by a counter that
    // changes with every publication.
    const EuroTruckTelemetry& record = plugin.composer.record();
    if (plugin.publisher.isActive() && record.counter != plugin.publishedCounter) {
        plugin.publisher.publish(record);
        plugin.publishedCounter = record.counter;
    }
}

void MORVA_SCS_CALL ScsTelemetryPlugin::ignoreEvent(std::uint32_t, const void*, void*) {}

void MORVA_SCS_CALL ScsTelemetryPlugin::configuration(std::uint32_t, const void* eventInfo, void*) {
    ScsTelemetryPlugin& plugin = instance();
    if (plugin.publisher.isActive() && eventInfo != nullptr) {
        plugin.onConfiguration(*static_cast<const Configuration*>(eventInfo));
    }
}

void ScsTelemetryPlugin::onConfiguration(const Configuration& configuration) {
    if (configuration.id == nullptr || std::strcmp(configuration.id, "truck") != 0) {
        return;
    }
    for (const NamedValue* attribute = configuration.attributes; attribute != nullptr && attribute->name != nullptr;
         ++attribute) {
        if (std::strcmp(attribute->name, "rpm.limit") == 0 && attribute->index == noIndex) {
            if (attribute->value.type == valueFloat) {
                composer.setRpmLimit(attribute->value.floatValue);
                return;
            }
            break;
        }
    }
    MORVA_LOG_WARNING("telemetry_configuration", "No max RPM...assuming 3000");
    composer.setRpmLimit(defaultRpmLimit);
}

void MORVA_SCS_CALL ScsTelemetryPlugin::storeVector(const char*, std::uint32_t, const Value* value, void* context) {
    ScsTelemetryPlugin& plugin = instance();
    if (plugin.publisher.isActive() && value != nullptr && value->type == valueFloatVector) {
        const FloatVector& v = value->floatVector;
        plugin.composer.storeVector(fieldOffset(context), v.x, v.y, v.z);
    }
}

void MORVA_SCS_CALL ScsTelemetryPlugin::storeOrientation(const char*, std::uint32_t, const Value* value,
                                                         void* context) {
    ScsTelemetryPlugin& plugin = instance();
    if (plugin.publisher.isActive() && value != nullptr && value->type == valueDoublePlacement) {
        const DoublePlacement& p = value->doublePlacement;
        plugin.composer.storeVector(fieldOffset(context), p.heading, p.pitch, p.roll);
    }
}

void MORVA_SCS_CALL ScsTelemetryPlugin::storeFloat(const char*, std::uint32_t, const Value* value, void* context) {
    ScsTelemetryPlugin& plugin = instance();
    if (plugin.publisher.isActive() && value != nullptr && value->type == valueFloat) {
        plugin.composer.storeFloat(fieldOffset(context), value->floatValue);
    }
}

}  // namespace Plugin::Scs
