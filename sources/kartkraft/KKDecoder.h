#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/AngleUnwrapper.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/udp/RecordHistory.h"

namespace Source::KK {

// The motion table of one message: absent fields are 0, angles are in radians.
struct alignas(16) KKMotion {
    static constexpr float radiansPerDegree = 0.017453292f;

    float pitch = 0.0f;                    // about x
    float roll = 0.0f;                     // about y
    float yaw = 0.0f;                      // about z
    core::matrix::GPVector3 acceleration;  // fields 3, 4, 5, m/s²
    core::matrix::GPVector3 velocity;      // fields 7, 8, 9, m/s
    float further[3] = {};                 // fields 10 to 12, kept but not used

    // False (motion unchanged) when the message carries no motion: an offset that leads
    // outside it, a root vtable of 6 bytes or less, no motion table, or a non-finite value
    // in a field the source uses.
    bool read(const std::uint8_t* data, std::size_t length);
};

// Turns the simulator's messages into the per-tick output: the acceleration as sent, the
// tilt from pitch and roll, and the rotation acceleration from the unwrapped angles through
// a trajectory-derivative filter on the performance counter's clock. Free of any socket.
class alignas(16) KKDecoder : public core::matrix::AlignedObject {
public:
    explicit KKDecoder(const core::matrix::GPVector3& handlingLever);

    bool accept(const std::uint8_t* data, std::size_t size);
    void computeOutput(SourceOutput& output);
    void reset();

    const core::matrix::GPVector3& getHandlingLever() const { return handlingLever; }
    const KKMotion& currentMotion() const { return records.current; }

private:
    core::matrix::GPVector3 handlingLever;
    core::matrix::AngleUnwrapper unwrapper;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> angleFilter;
    NewestOfTick<KKMotion> newest;
    RecordHistory<KKMotion> records;
};

}  // namespace Source::KK
