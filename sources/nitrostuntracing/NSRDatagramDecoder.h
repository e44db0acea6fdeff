#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::NitroStuntRacing {

// Decodes Nitro Stunt Racing's motion datagrams straight into the output: the game's own
// acceleration, its rotation rate times the lever once the car moves, and the tilt from two
// angles. Of the datagrams of one tick only the newest counts, and the history moves once
// per tick. A function of the received bytes and the history.
class alignas(16) NSRDatagramDecoder : public core::matrix::AlignedObject {
public:
    // The longest datagram taken; a shorter one carries only its own bytes.
    static constexpr std::size_t datagramSize = 108;

    // handlingLever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit NSRDatagramDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as this tick's newest datagram.
    bool accept(const std::uint8_t* data, std::size_t size);
    // After the drain: the output of this tick from its newest datagram.
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    struct alignas(16) Datagram {
        core::matrix::GPVector3 rates;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 position;
        float tilt1 = 0.0f;
        float tilt2 = 0.0f;
        std::uint32_t stamp = 0;  // compared as a whole, never as a number

        // False (datagram unchanged) for a datagram the source does not take, or one with a
        // number that is not finite in a field the source uses.
        bool read(const std::uint8_t* data, std::size_t size);
    };

    void compute(SourceOutput& output) const;

    core::matrix::GPVector3 handlingLever;
    StampedTickHistory<Datagram> datagrams;
};

}  // namespace Source::NitroStuntRacing
