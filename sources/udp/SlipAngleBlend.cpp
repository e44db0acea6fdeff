#include "sources/udp/SlipAngleBlend.h"

#include <cmath>

namespace Source {

float blendSlipAngle(float x, const core::matrix::GPVector3& velocity) {
    // Also false for a velocity that is not a number.
    if (!(velocity.length() > 10.0f))
        return x;
    core::matrix::GPVector3 direction = velocity;
    direction.normalize();
    // A velocity too large for single precision normalises to non-finite lanes.
    if (!std::isfinite(direction.x))
        return x;

    const float angle = static_cast<float>(std::asin(static_cast<double>(direction.x))) * 180.0f / 3.14159f;
    float slip = angle * 0.25f;
    if (slip > 1.0f)
        slip = 1.0f;
    else if (slip < -1.0f)
        slip = -1.0f;
    const float m = slip;

    const float a = std::fabs(x);
    const float share = a / (a + 0.5f);
    const float w = static_cast<float>((static_cast<double>(share) + 0.2) / 1.2);
    const float k = 0.75f * w;

    x = (1.0f - k) * x;
    if (x * m > 0.0f)
        x = x + k * m;
    return x;
}

}  // namespace Source
