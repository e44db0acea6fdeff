#include "core/matrix/AngleUnwrapper.h"

#include <cmath>

namespace core::matrix {

namespace {
constexpr float halfTurn = 3.1415925f;
constexpr float fullTurn = 6.2831864f;
// Beyond this many turns a step is reduced by a remainder instead of turn by turn; a huge
// step would otherwise loop for ages or, once subtracting a turn changes nothing, for ever.
constexpr float loopLimit = 16.0f * fullTurn;
}  // namespace

float AngleUnwrapper::wrapStep(float d) {
    if (!std::isfinite(d)) {
        return 0.0f;
    }
    if (std::fabs(d) > loopLimit) {
        d = std::fmod(d, fullTurn);
    }
    while (d > halfTurn) {
        d -= fullTurn;
    }
    while (d < -halfTurn) {
        d += fullTurn;
    }
    return d;
}

const GPVector3& AngleUnwrapper::update(const GPVector3& newAngles) {
    GPVector3 d = newAngles - previous;
    d.x = wrapStep(d.x);
    d.y = wrapStep(d.y);
    d.z = wrapStep(d.z);
    accumulated += d;
    previous = newAngles;
    return accumulated;
}

void AngleUnwrapper::reset(const GPVector3& angles) {
    previous = angles;
    accumulated = angles;
}

}  // namespace core::matrix
