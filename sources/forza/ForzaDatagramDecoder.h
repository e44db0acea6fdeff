#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXTruck.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::Forza {

// Decodes the Forza games' "Data Out" datagrams: the game's own acceleration, the rotation
// felt at the driver from its angular velocity (differentiated on the game's time stamps),
// the tilt from its angles, engine and road effects while a race runs, and the slip-angle
// blend. Of the datagrams of one tick only the newest counts, and the history moves once
// per tick. A function of the received bytes and the history.
class alignas(16) ForzaDatagramDecoder : public core::matrix::AlignedObject {
public:
    // A datagram is at least this long; the bytes after it are not read.
    static constexpr std::size_t datagramSize = 232;

    // handlingLever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit ForzaDatagramDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as this tick's newest datagram.
    bool accept(const std::uint8_t* data, std::size_t size);
    // After the drain: the output of this tick from its newest datagram.
    void computeOutput(SourceOutput& output);
    // Forgets the datagrams; the differentiator and the effects keep their state.
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    struct alignas(16) Datagram {
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 angularVelocity;
        core::matrix::GPVector3 angles;
        std::int32_t raceOn = 0;
        std::uint32_t stamp = 0;  // milliseconds
        float maximumEngineSpeed = 0.0f;
        float engineSpeed = 0.0f;

        // False (datagram unchanged) for a datagram the source does not take, or one with a
        // number that is not finite in a field the source uses.
        bool read(const std::uint8_t* data, std::size_t size);
    };

    void compute(SourceOutput& output);

    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> rotationFilter;
    core::matrix::GPVector3 handlingLever;
    Source::FX::FXTruck truck;
    StampedTickHistory<Datagram> datagrams;
};

}  // namespace Source::Forza
