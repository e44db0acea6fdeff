#pragma once

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace core::matrix {

// Turns wrapped angles (radians) into continuous ones: each step of x, y and z is brought
// into [-pi, pi] before it is added to the accumulated angles.
class alignas(16) AngleUnwrapper : public AlignedObject {
public:
    GPVector3 previous;
    GPVector3 accumulated;

    AngleUnwrapper() = default;

    // Returns the accumulated angles. A non-finite step counts as no step.
    const GPVector3& update(const GPVector3& newAngles);
    const GPVector3& getAngles() const { return accumulated; }
    // Starts afresh: previous and accumulated both become angles.
    void reset(const GPVector3& angles);

    // The step of one lane brought into [-3.1415925, 3.1415925].
    static float wrapStep(float d);
};

}  // namespace core::matrix
