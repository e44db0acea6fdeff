#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/EuroTruckTelemetry.h"

namespace Plugin::Scs {

// The plug-in's record, composed in the plug-in's own memory while the game delivers a
// frame's values one channel at a time, so that what is published is always a whole frame.
// Channels are told apart by the offset of their field in the record.
class EuroTruckTelemetryComposer {
public:
    static constexpr std::size_t linearAcceleration = offsetof(EuroTruckTelemetry, linearAcceleration);
    static constexpr std::size_t linearVelocity = offsetof(EuroTruckTelemetry, linearVelocity);
    static constexpr std::size_t angularVelocity = offsetof(EuroTruckTelemetry, angularVelocity);
    static constexpr std::size_t angularAcceleration = offsetof(EuroTruckTelemetry, angularAcceleration);
    static constexpr std::size_t cabinAngularAcceleration = offsetof(EuroTruckTelemetry, cabinAngularAcceleration);
    static constexpr std::size_t placementOrientation = offsetof(EuroTruckTelemetry, placementOrientation);
    static constexpr std::size_t cabinOrientation = offsetof(EuroTruckTelemetry, cabinOrientation);
    static constexpr std::size_t rpm = offsetof(EuroTruckTelemetry, rpm);

    // A new start: every field zero and no last frame time. The frame counter goes on.
    void restart();
    // Raises the frame counter and measures dt from the game's paused-simulation time
    // (microseconds): the exact difference to the previous frame, in seconds. The first
    // frame, and the one after a frame with the timer-restart flag, get 0.
    void frameStart(std::uint32_t flags, std::uint64_t pausedSimulationTime);
    // Three floats (a vector, or heading, pitch and roll) or one float at a field's
    // offset; an offset that does not name a place inside the record is ignored.
    void storeVector(std::size_t offset, float x, float y, float z);
    void storeFloat(std::size_t offset, float value);
    void setRpmLimit(float limit) { current.rpmLimit = limit; }

    const EuroTruckTelemetry& record() const { return current; }

private:
    void store(std::size_t offset, const float* values, std::size_t count);

    EuroTruckTelemetry current{};
    std::uint32_t frameCounter = 0;
    std::uint64_t lastFrameTime = 0;  // 0: none
};

}  // namespace Plugin::Scs
