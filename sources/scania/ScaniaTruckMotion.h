#pragma once

#include "core/filter/Biquad.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "engine/effects/FXTruck.h"
#include "sources/interface/SourceOutput.h"
#include "sources/processexplorer/SampleHistory.h"
#include "sources/scania/ScaniaTruckBlocks.h"

namespace Source::ScaniaTruck {

// What the Scania Truck Simulator source makes of successive truck states: filtered
// acceleration without gravity, filtered rotation felt at the driver, the tilt, and the
// truck's engine and road effects.
class alignas(16) ScaniaTruckMotion : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit ScaniaTruckMotion(const core::matrix::GPVector3& lever);

    // Forgets both states and clears the filters: the next state only primes.
    void reset();
    // Whether a state has been taken since the last reset: from then on a broken chain means
    // the game is lost.
    bool hasSample() const { return history.haveSample; }
    // One truck state read from the game. A state holding values that are not finite
    // numbers is no new data: valid is false and the history and filters stay as they were.
    void update(const ScaniaTruckBlocks& blocks, SourceOutput& output);

private:
    struct alignas(16) TruckState {
        core::matrix::Matrix4 n;  // rows R0 to R2 and (0, 0, 0, 1)
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 angularVelocity;
        float rpm = 0.0f;
    };

    core::matrix::GPVector3 lever;
    ProcessMemory::SampleHistory<TruckState> history;
    core::filter::Biquad<core::matrix::GPVector3> trajectoryFilter;
    core::filter::Biquad<core::matrix::GPVector3> handlingFilter;
    SourceOutput lastOutput;
    Source::FX::FXTruck truck;
};

}  // namespace Source::ScaniaTruck
