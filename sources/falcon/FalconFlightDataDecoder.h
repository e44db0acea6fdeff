#pragma once

#include <cstddef>
#include <cstdint>

#include "core/filter/Biquad.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "engine/effects/FXAircraft.h"
#include "sources/interface/SourceOutput.h"

namespace Source::Falcon {

// The Falcon BMS source's reading of the simulator's flight data, tick by tick. The
// simulator gives no time stamp: the time between two samples is the distance flown divided
// by the speed. Felt acceleration includes the tilt of gravity; handling comes from the
// change of the attitude rates through a 25 Hz low-pass; the aircraft effects run on while
// the simulator writes nothing new.
class FalconFlightDataDecoder : public core::matrix::AlignedObject {
public:
    // The view must hold this many bytes for the fields the source reads.
    static constexpr std::size_t minimumSize = 112;
    // Ticks without a new sample during which the last output is repeated.
    static constexpr unsigned repeatTicks = 20;

    explicit FalconFlightDataDecoder(const core::matrix::GPVector3& lever);

    // A new history after a connect; the no-data count and the filter carry on.
    void start();
    void decode(const std::uint8_t* view, std::size_t size, SourceOutput& output);

private:
    struct alignas(16) Sample {
        core::matrix::GPVector3 position;  // m
        core::matrix::GPVector3 velocity;  // m/s
        core::matrix::GPVector3 rate;      // rad/s: pitch, roll, -yaw
        float pitch = 0.0f, roll = 0.0f, yaw = 0.0f;
        float rpm = 0.0f;
        float indicatedAirspeed = 0.0f;  // m/s
        float trueAirspeed = 0.0f;       // m/s
        bool onGround = false;
        bool rateValid = false;
    };

    enum class Update {
        New,        // a new sample was taken
        Unchanged,  // the simulator has not advanced
        Corrupt,    // a field is not a finite number (angles excepted): dropped
    };

    Update updateSample(const std::uint8_t* view, std::size_t size);
    void computeOutput(SourceOutput& output);

    core::matrix::GPVector3 lever;
    Sample current;
    Sample previous;
    bool haveSample = false;
    bool havePrevious = false;
    unsigned noDataCount = 0;
    core::filter::Biquad<core::matrix::GPVector3> handlingFilter;
    SourceOutput lastOutput;
    Source::FX::FXAircraft effects;
};

}  // namespace Source::Falcon
