#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/processexplorer/SampleHistory.h"
#include "sources/rbr/RBRCarBlocks.h"

namespace Source::RBR {

// What the Richard Burns Rally source makes of two successive car states: acceleration,
// the rotation felt at the driver and the tilt, all in the car's frame.
class alignas(16) RBRMotion : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit RBRMotion(const core::matrix::GPVector3& lever);

    // Forgets both states: the next one only primes.
    void reset();
    // One car state read from the game. A state holding values that are not finite numbers
    // is no new data: valid is false and the history stays as it was.
    void update(const RBRCarBlocks& blocks, SourceOutput& output);

private:
    struct alignas(16) CarState {
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 acceleration;
        core::matrix::GPVector3 angularVelocity;
        core::matrix::GPVector3 rows[3];  // the orientation matrix
    };

    core::matrix::GPVector3 lever;
    ProcessMemory::SampleHistory<CarState> history;
};

}  // namespace Source::RBR
