#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"
#include "sources/interface/SourceOutput.h"
#include "sources/nfss/NFSSCarBlocks.h"
#include "sources/processexplorer/SampleHistory.h"

namespace Source::NFSS {

// What the NFS Shift source makes of two successive car states: acceleration, the rotation
// felt at the driver and the tilt, in the car's frame.
class alignas(16) NFSSMotion : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit NFSSMotion(const core::matrix::GPVector3& lever);

    // Forgets both states: the next one only primes.
    void reset();
    // Whether a state has been taken since the last reset: from then on a broken chain means
    // the game is lost.
    bool hasSample() const { return history.haveSample; }
    // One car state read from the game. A state holding values that are not finite numbers
    // is no new data: valid is false and the history stays as it was.
    void update(const NFSSCarBlocks& blocks, SourceOutput& output);

private:
    struct alignas(16) CarState {
        core::matrix::GPVector3 position;
        core::matrix::GPVector3 velocity;
        core::matrix::GPVector3 acceleration;  // A
        core::matrix::GPVector3 rotation;      // B
        core::matrix::GPVector3 up;            // u
        float timeStamp = 0.0f;
    };

    core::matrix::GPVector3 lever;
    ProcessMemory::SampleHistory<CarState> history;
};

}  // namespace Source::NFSS
