#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::TheCrew {

// Decodes The Crew's motion datagrams: acceleration and rotational acceleration by plain
// differences of two successive datagrams, and the tilt from the newest one's angles. Of
// the datagrams of one tick only the newest counts, and the history moves once per tick.
// A function of the received bytes and the history.
class alignas(16) TCDatagramDecoder : public core::matrix::AlignedObject {
public:
    // The longest datagram taken; a shorter one carries only its own bytes.
    static constexpr std::size_t datagramSize = 68;

    // handlingLever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit TCDatagramDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it was kept as this tick's newest datagram.
    bool accept(const std::uint8_t* data, std::size_t size);
    // After the drain: the output of this tick from its newest datagram.
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    struct alignas(16) Datagram {
        core::matrix::GPVector3 angularVelocity;
        core::matrix::GPVector3 angles;
        core::matrix::GPVector3 velocity;
        std::uint32_t stamp = 0;  // hundredths of a second

        // False (datagram unchanged) for a datagram the source does not take, or one with a
        // number that is not finite in a field the source uses.
        bool read(const std::uint8_t* data, std::size_t size);
    };

    void compute(SourceOutput& output) const;

    core::matrix::GPVector3 handlingLever;
    StampedTickHistory<Datagram> datagrams;
};

}  // namespace Source::TheCrew
