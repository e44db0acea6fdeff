#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/GPVector3.h"

namespace Source::CodeMasters {

// The older Codemasters telemetry datagram: at least 152 bytes, of which the first 38
// little-endian floats are kept. World axes have y vertical.
struct LegacyPacket {
    static constexpr std::size_t size = 152;
    static constexpr std::size_t fieldCount = 38;

    enum Field : std::size_t {
        Time = 0,         // seconds, 0 means no time
        PositionX = 4,    // metres, and y, z after it
        Speed = 7,        // m/s
        VelocityX = 8,    // m/s, and y, z after it
        LateralX = 11,    // unit vector of the car's lateral axis, and y, z after it
        ForwardX = 14,    // unit vector of the car's longitudinal axis, and y, z after it
        EngineRate = 37,  // engine speed divided by 10
    };

    float field[fieldCount] = {};

    // Reads the first 38 floats; false (packet unchanged) when fewer than 152 bytes came.
    bool read(const std::uint8_t* data, std::size_t length);

    float time() const { return field[Time]; }
    core::matrix::GPVector3 position() const { return vectorAt(PositionX); }
    core::matrix::GPVector3 velocity() const { return vectorAt(VelocityX); }
    core::matrix::GPVector3 lateral() const { return vectorAt(LateralX); }
    core::matrix::GPVector3 forward() const { return vectorAt(ForwardX); }

private:
    core::matrix::GPVector3 vectorAt(std::size_t first) const {
        return core::matrix::GPVector3(field[first], field[first + 1], field[first + 2]);
    }
};

// The current and the previous legacy record of a source, with their presence flags.
struct LegacyRecords {
    LegacyPacket current;
    LegacyPacket previous;
    bool hasCurrentRecord = false;
    bool hasPreviousRecord = false;
    bool newData = false;  // decided by the last accepted datagram

    void keepCurrentAsPrevious() {
        previous = current;
        hasPreviousRecord = true;
    }
    void setCurrent(const LegacyPacket& packet) {
        current = packet;
        hasCurrentRecord = true;
    }
    void clear() { *this = LegacyRecords(); }
};

}  // namespace Source::CodeMasters
