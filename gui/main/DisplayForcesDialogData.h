#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace GUI {

// What the forces window keeps between refreshes: per group the smoothed vector and its
// componentwise extremes since the last Clear, and the same for the two channel forces.
class alignas(16) DisplayForcesDialogData : public core::matrix::AlignedObject {
public:
    enum Group { trajectoryGroup, handlingGroup, attitudeGroup, effectsGroup, groupCount };

    // Cells per group box: Left, Right, Front, Back, Up, Down; then the four final cells
    // Left, Right, Front, Back of the channels.
    static constexpr int cellsPerGroup = 6;
    static constexpr int channelCells = 4;
    static constexpr int cellCount = groupCount * cellsPerGroup + channelCells;

    DisplayForcesDialogData();
    virtual ~DisplayForcesDialogData();

    // Everything back to zero.
    void reset();

    // One tick: each average moves to (49 * average + new) * 0.02, then the extremes take it in.
    // A non-finite component or channel leaves its own average as it was.
    void update(const core::matrix::GPVector3& trajectory, const core::matrix::GPVector3& handling,
                const core::matrix::GPVector3& attitude, const core::matrix::GPVector3& effects, float first,
                float second);

    // The magnitude each cell shows (1 is 100 %), in the order of the cells above.
    void getCellMagnitudes(float (&magnitudes)[cellCount]) const;

    core::matrix::GPVector3 average[groupCount];
    core::matrix::GPVector3 maximum[groupCount];
    core::matrix::GPVector3 minimum[groupCount];
    float channelAverage[2];
    float channelMaximum[2];
    float channelMinimum[2];
};

}  // namespace GUI
