#pragma once

#include <cstddef>
#include <initializer_list>

namespace Plugin::RFactorFamily {

// Where one host keeps the values of the shared record in the block that it hands to its
// telemetry update: byte offsets of three-component vectors and the orientation's rows.
struct HostTelemetryLayout {
    enum class Number { Float, Double };
    static constexpr std::size_t noTimeStep = static_cast<std::size_t>(-1);

    Number number;
    // noTimeStep: the host gives no time step, the plug-in measures it.
    std::size_t timeStep;
    std::size_t position;
    std::size_t velocity;
    std::size_t acceleration;
    std::size_t orientationRows[3];
    std::size_t rotation;

    constexpr std::size_t numberSize() const { return number == Number::Float ? 4 : 8; }
    // The bytes of the block that the layout reaches: the end of its last vector.
    constexpr std::size_t extent() const {
        std::size_t end = timeStep == noTimeStep ? 0 : timeStep + numberSize();
        for (std::size_t at :
             {position, velocity, acceleration, orientationRows[0], orientationRows[1], orientationRows[2], rotation}) {
            end = at + 3 * numberSize() > end ? at + 3 * numberSize() : end;
        }
        return end;
    }
};

}  // namespace Plugin::RFactorFamily
