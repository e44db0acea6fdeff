#include "plugins/rfactorfamily/RFactorTelemetryWriter.h"

#include <cstdint>
#include <cstring>

#include "core/records/TearFree.h"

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
    current.counter = core::records::nextPublishedCounter(current.counter);
    vectorAt(layout, block, layout.position, current.position);
    vectorAt(layout, block, layout.velocity, current.velocity);
    vectorAt(layout, block, layout.acceleration, current.acceleration);
    vectorAt(layout, block, layout.rotation, current.rotation);
    for (std::size_t row = 0; row < 3; ++row) {
        vectorAt(layout, block, layout.orientationRows[row], current.orientation + 3 * row);
    }
}

}  // namespace Plugin::RFactorFamily
