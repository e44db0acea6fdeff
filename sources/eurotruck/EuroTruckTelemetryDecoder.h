#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/records/EuroTruckTelemetry.h"
#include "engine/effects/FXTruck.h"
#include "sources/interface/SourceOutput.h"

namespace Source::EuroTruck {

// What the Euro Truck source makes of the SCS plug-in's record, tick by tick: the priming
// rule after a connect, the repeat of the last output between two game frames, and the
// output computed from a frame (felt acceleration of the cab, rotation felt at the driver,
// tilt of gravity and truck effects).
class EuroTruckTelemetryDecoder : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit EuroTruckTelemetryDecoder(const core::matrix::GPVector3& lever);

    // A new history after a connect: the next new frame only primes the source.
    void reset();
    // One tick, with the record as copied from the shared memory.
    void produce(const EuroTruckTelemetry& record, Source::SourceOutput& output);

private:
    void compute(Source::SourceOutput& output);
    // An invalid output for a frame whose values are not finite, logged once for a run of them.
    void reportCorrupt(Source::SourceOutput& output);

    core::matrix::GPVector3 lever;
    bool hasCurrent = false;
    EuroTruckTelemetry current{};
    bool hasPrevious = false;
    Source::SourceOutput lastOutput;
    Source::FX::FXTruck effects;
    // Set while the current frame's values are not finite; logged once for a run of such frames.
    bool frameCorrupt = false;
};

}  // namespace Source::EuroTruck
