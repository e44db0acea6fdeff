#include "plugins/scs/EuroTruckTelemetryComposer.h"

#include <cstring>

#include "plugins/scs/ScsTelemetryApi.h"

namespace Plugin::Scs {

void EuroTruckTelemetryComposer::restart() {
    current = EuroTruckTelemetry{};
    lastFrameTime = 0;
}

void EuroTruckTelemetryComposer::frameStart(std::uint32_t flags, std::uint64_t pausedSimulationTime) {
    // Wraps after 2^32 frames instead of overflowing.
    ++frameCounter;
    current.counter = static_cast<std::int32_t>(frameCounter);
    // Kept in the game's microseconds: a float32 of the time in seconds steps by
    // milliseconds after a few hours of play.
    if (lastFrameTime != 0) {
        const auto microseconds = static_cast<std::int64_t>(pausedSimulationTime - lastFrameTime);
        current.dt = static_cast<float>(static_cast<double>(microseconds) / 1e6);
    } else {
        current.dt = 0.0f;
    }
    lastFrameTime = (flags & frameStartTimerRestart) != 0 ? 0 : pausedSimulationTime;
}

void EuroTruckTelemetryComposer::storeVector(std::size_t offset, float x, float y, float z) {
    const float values[3] = {x, y, z};
    store(offset, values, 3);
}

void EuroTruckTelemetryComposer::storeFloat(std::size_t offset, float value) {
    store(offset, &value, 1);
}

void EuroTruckTelemetryComposer::store(std::size_t offset, const float* values, std::size_t count) {
    const std::size_t bytes = count * sizeof(float);
    // The counter and dt are the frame's own, not a channel's.
    if (offset < offsetof(EuroTruckTelemetry, linearAcceleration) || offset % sizeof(float) != 0 ||
        offset > sizeof current - bytes) {
        return;
    }
    std::memcpy(reinterpret_cast<unsigned char*>(&current) + offset, values, bytes);
}

}  // namespace Plugin::Scs
