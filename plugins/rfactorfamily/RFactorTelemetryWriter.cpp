#include "plugins/rfactorfamily/RFactorTelemetryWriter.h"

#include <cstdint>
#include <cstring>

namespace Plugin::RFactorFamily {

namespace {

// One host number at the given offset, as float: doubles are rounded.
float numberAt(const HostTelemetryLayout& layout, const unsigned char* block, std::size_t offset) {
    if (layout.number == HostTelemetryLayout::Number::Double) {
        double value;
        std::memcpy(&value, block + offset, sizeof value);
        return static_cast<float>(value);
    }
    float value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void vectorAt(const HostTelemetryLayout& layout, const unsigned char* block, std::size_t offset, float* out) {
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = numberAt(layout, block, offset + i * layout.numberSize());
    }
}

}  // namespace

RFactorTelemetryWriter::RFactorTelemetryWriter() {
    reset();
}

void RFactorTelemetryWriter::reset() {
    std::memset(&current, 0, sizeof current);
    current.orientation[0] = 1.0f;
    current.orientation[4] = 1.0f;
    current.orientation[8] = 1.0f;
}

void RFactorTelemetryWriter::update(const HostTelemetryLayout& layout, const unsigned char* block) {
    current.dt = numberAt(layout, block, layout.timeStep);
    takeValues(layout, block);
}

void RFactorTelemetryWriter::update(const HostTelemetryLayout& layout, const unsigned char* block, float dt) {
    current.dt = dt;
    takeValues(layout, block);
}

void RFactorTelemetryWriter::takeValues(const HostTelemetryLayout& layout, const unsigned char* block) {
    // Wraps without overflow and skips 0, which readers take as "no record yet".
    const auto next = static_cast<std::uint32_t>(current.counter) + 1u;
    current.counter = static_cast<std::int32_t>(next == 0 ? 1u : next);
    vectorAt(layout, block, layout.position, current.position);
    vectorAt(layout, block, layout.velocity, current.velocity);
    vectorAt(layout, block, layout.acceleration, current.acceleration);
    vectorAt(layout, block, layout.rotation, current.rotation);
    for (std::size_t row = 0; row < 3; ++row) {
        vectorAt(layout, block, layout.orientationRows[row], current.orientation + 3 * row);
    }
}

}  // namespace Plugin::RFactorFamily
