#pragma once

#include <cstdint>

#include "core/records/AeroflyTelemetry.h"
#include "plugins/aerofly/AeroflyMessageList.h"
#include "plugins/aerofly/AeroflyTelemetryComposer.h"
#include "plugins/publisher/TelemetryPublisher.h"

namespace Plugin::Aerofly {

// Everything the plug-in keeps between the host's calls. One object lives for the life of
// the library; the exported entry points forward to it, all on the host's calling thread.
class AeroflyPlugin {
public:
    AeroflyPlugin();
    AeroflyPlugin(const AeroflyPlugin&) = delete;
    AeroflyPlugin& operator=(const AeroflyPlugin&) = delete;

    static AeroflyPlugin& instance();

    // The entry points; init returns whether the plug-in started.
    bool init();
    void shutdown();
    // One frame: the messages the host sent, read from its stream of size bytes.
    void update(double deltaTime, const std::uint8_t* stream, std::uint32_t size, std::uint32_t count);

private:
    TelemetryPublisher<AeroflyTelemetry> publisher;
    AeroflyMessageList messages;
    AeroflyTelemetryComposer composer;
};

}  // namespace Plugin::Aerofly
