#include "core/matrix/GPVector3.h"

#include <cmath>

namespace core::matrix {

float GPVector3::length() const {
    return static_cast<float>(std::sqrt(static_cast<double>(lengthSquared())));
}

void GPVector3::normalize() {
    const float l2 = lengthSquared();
    float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(l2)));
    r = 0.5f * r * (3.0f - l2 * r * r);
    store(_mm_mul_ps(load(), _mm_set1_ps(r)));
}

}  // namespace core::matrix
