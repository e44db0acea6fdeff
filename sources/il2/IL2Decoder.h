#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/AngleUnwrapper.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXAircraft.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::IL2 {

// One motion datagram of the simulator. Fields beyond a short datagram's length read as 0.
struct alignas(16) IL2Record {
    static constexpr std::size_t size = 44;
    static constexpr std::uint32_t magic = 0x494C0100;

    std::uint32_t tick = 0;  // 1/50 s
    float yaw = 0.0f;        // radians
    float pitch = 0.0f;
    float roll = 0.0f;
    core::matrix::GPVector3 acceleration;  // m/s², aircraft axes

    // False (record unchanged) for an empty or too long datagram, one without the magic,
    // or one with a non-finite float in a field the source uses.
    bool read(const std::uint8_t* data, std::size_t length);
};

// Turns the simulator's motion datagrams into the per-tick output: the acceleration as sent
// plus the tilt of gravity, and the rotation acceleration from the unwrapped attitude angles
// through a trajectory-derivative filter on the datagrams' own clock. Free of any socket.
class alignas(16) IL2Decoder : public core::matrix::AlignedObject {
public:
    explicit IL2Decoder(const core::matrix::GPVector3& handlingLever);

    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }

private:
    core::matrix::GPVector3 handlingLever;
    core::matrix::AngleUnwrapper unwrapper;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> angleFilter;
    Source::FX::FXAircraft effects;
    NewestOfTick<IL2Record> newest;
    RecordHistory<IL2Record> records;
};

}  // namespace Source::IL2
