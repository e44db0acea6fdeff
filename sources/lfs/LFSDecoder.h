#pragma once

#include <cstddef>
#include <cstdint>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::LFS {

// One motion datagram of the game. Fields beyond a short datagram's length read as 0.
struct alignas(16) LFSRecord {
    static constexpr std::size_t size = 68;

    std::uint32_t time = 0;                   // milliseconds, wrapping
    core::matrix::GPVector3 angularVelocity;  // rad/s, world axes
    float heading = 0.0f;                     // radians
    float pitch = 0.0f;
    float roll = 0.0f;
    core::matrix::GPVector3 velocity;  // m/s, world axes
    std::int32_t position[3] = {};     // 1/65536 m

    // False (record unchanged) for an empty or too long datagram, or for a non-finite
    // float in a field the source uses.
    bool read(const std::uint8_t* data, std::size_t length);
};

// Turns the game's motion datagrams into the per-tick output by finite differences over the
// newest datagram of each tick and the one of an earlier tick. Free of any socket.
class alignas(16) LFSDecoder : public core::matrix::AlignedObject {
public:
    explicit LFSDecoder(const core::matrix::GPVector3& handlingLever);

    // One datagram of a drain; returns whether it became the newest of the tick.
    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    core::matrix::GPVector3 handlingLever;
    NewestOfTick<LFSRecord> newest;
    RecordHistory<LFSRecord> records;
};

}  // namespace Source::LFS
