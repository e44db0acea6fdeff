#pragma once

#include <cstdint>

#include "core/filter/Biquad.h"
#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/AeroflyTelemetry.h"
#include "engine/effects/FXAircraft.h"
#include "sources/interface/SourceOutput.h"

namespace Source::Aerofly {

// What the Aerofly source makes of the plug-in's record, tick by tick. The record carries
// attitude, body velocity and angular velocity but no accelerations: they are the
// derivatives of the two velocities, the felt acceleration is smoothed by a low-pass and
// gravity's direction is added. Between two host frames the last output is repeated, for
// at most 19 calls.
class AeroflyTelemetryDecoder : public core::matrix::AlignedObject {
public:
    static constexpr std::int32_t repeatLimit = 20;
    static constexpr float defaultMass = 5000.0f;

    // lever: the pilot's place relative to the centre of rotation (vehicle axes, metres).
    explicit AeroflyTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history after a connect: time 0, filters reset, the next record only primes.
    void reset();
    // One tick, with the record as copied from the shared memory.
    void produce(const AeroflyTelemetry& record, Source::SourceOutput& output);

    // The mass in kilograms of the host's aircraft of that name; 5000 for an unknown one.
    static float aircraftMass(const char (&name)[AeroflyTelemetry::aircraftNameSize]);

private:
    void compute(Source::SourceOutput& output);
    // An invalid output for a record whose values are not finite, logged once for a run of them.
    void reportCorrupt(Source::SourceOutput& output);

    core::matrix::GPVector3 lever;
    bool hasCurrent = false;
    AeroflyTelemetry current{};
    bool hasPrevious = false;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> velocityFilter;
    core::filter::Biquad<core::matrix::GPVector3> accelerationLowPass;
    core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3> angularVelocityFilter;
    Source::FX::FXAircraft effects;
    Source::SourceOutput lastOutput;
    std::int32_t repeatCount = 0;
    double time = 0.0;
    // Set while records give values that are not finite, so that it is logged once.
    bool recordCorrupt = false;
};

}  // namespace Source::Aerofly
