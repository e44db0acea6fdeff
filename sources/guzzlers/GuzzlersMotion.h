#pragma once

#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/matrix/AlignedObject.h"
#include "core/matrix/AngleUnwrapper.h"
#include "core/matrix/GPVector3.h"
#include "core/matrix/Matrix4.h"
#include "sources/guzzlers/GuzzlersCarBlocks.h"
#include "sources/interface/SourceOutput.h"
#include "sources/processexplorer/SampleHistory.h"

namespace Source::Guzzlers {

// What the Gas Guzzlers source makes of successive car matrices: acceleration from the
// positions and rotational acceleration from the Euler angles, both by trajectory-
// derivative filters, turned into the car's frame, and the tilt.
class alignas(16) GuzzlersMotion : public core::matrix::AlignedObject {
public:
    // lever: the driver's place relative to the centre of rotation (vehicle axes, metres).
    explicit GuzzlersMotion(const core::matrix::GPVector3& lever);

    // Forgets both samples: the next one only primes. The filters keep their rings.
    void reset();
    // One matrix read from the game at time now (seconds). A matrix holding values that are
    // not finite numbers, or that is not a rotation, is no new data.
    void update(const GuzzlersCarBlocks& blocks, double now, SourceOutput& output);

    // The Euler angles of m for the axis order (1, 0, 2).
    static core::matrix::GPVector3 eulerAngles(const core::matrix::Matrix4& m);

private:
    using VectorFilter = core::filter::TrajectoryDerivativeFilter<core::matrix::GPVector3>;

    struct alignas(16) Sample {
        core::matrix::Matrix4 r;
        double time = 0.0;
    };

    core::matrix::GPVector3 lever;
    ProcessMemory::SampleHistory<Sample> history;
    VectorFilter positionFilter;
    VectorFilter angleFilter;
    core::matrix::AngleUnwrapper unwrapper;
};

}  // namespace Source::Guzzlers
