#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXTruck.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::BeamNG {

// Decodes BeamNG.drive's motion-simulator packets ("BNG1"): the game's own acceleration,
// the rotation felt at the driver from its angular rates, the tilt from its angles, road
// rumble and the slip-angle blend. Of the packets of one tick only the newest counts, and
// the history moves once per tick. A function of the received bytes and the history.
class alignas(16) BeamNGPacketDecoder : public core::matrix::AlignedObject {
public:
    // A packet is at least this long; the bytes after it are not read.
    static constexpr std::size_t packetSize = 88;

    // handlingLever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit BeamNGPacketDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as this tick's newest packet.
    bool accept(const std::uint8_t* data, std::size_t size);
    // After the drain: the output of this tick from its newest packet.
    void computeOutput(SourceOutput& output);
    // Forgets the packets; the differentiator keeps its state.
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    struct alignas(16) Packet {
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 angles;
        core::matrix::GPVector3 rates;

        // False (packet unchanged) for a datagram shorter than a packet, one without the tag,
        // or one with a number that is not finite in a field the source uses.
        bool read(const std::uint8_t* data, std::size_t size);
    };

    void compute(SourceOutput& output);

    core::matrix::GPVector3 handlingLever;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> rotationFilter;
    Source::FX::FXTruck truck;
    NewestOfTick<Packet> newest;
    RecordHistory<Packet> packets;
};

}  // namespace Source::BeamNG
