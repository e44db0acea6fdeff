#include "plugins/aerofly/AeroflyPlugin.h"

#include "core/records/Publications.h"

namespace Plugin::Aerofly {

namespace {

constexpr const char* initLocation = "Aerofly_FS_2_External_DLL_Init";

}  // namespace

AeroflyPlugin::AeroflyPlugin() : publisher(Publications::Aerofly) {}

AeroflyPlugin& AeroflyPlugin::instance() {
    static AeroflyPlugin plugin;
    return plugin;
}

bool AeroflyPlugin::init() {
    TelemetryPublisher<AeroflyTelemetry>::openLog();
    if (!publisher.createMapping(initLocation) || !publisher.createMutex(initLocation)) {
        publisher.stop();
        return false;
    }
    return true;
}

void AeroflyPlugin::shutdown() {
    publisher.stop();
}

void AeroflyPlugin::update(double deltaTime, const std::uint8_t* stream, std::uint32_t size, std::uint32_t count) {
    messages.read(stream, size, count);
    // Every update is counted, published or not.
    if (composer.compose(deltaTime, messages.messages()) && publisher.isActive()) {
        publisher.publish(composer.record());
    }
}

}  // namespace Plugin::Aerofly
