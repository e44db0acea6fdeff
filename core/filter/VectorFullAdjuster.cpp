#include "core/filter/VectorFullAdjuster.h"

#include <cmath>

#include "core/exception/StringException.h"

namespace core::filter {

VectorFullAdjuster::VectorFullAdjuster(float sampleRate, float attack, float release, float limit)
    : limiter(sampleRate, attack, release, limit),
      multiplier(0.0f),
      positiveMultipliers{0.0f, 0.0f, 0.0f},
      negativeMultipliers{0.0f, 0.0f, 0.0f} {}

VectorFullAdjuster::~VectorFullAdjuster() = default;

void VectorFullAdjuster::setParameters(float aMultiplier, const float positive[3], const float negative[3],
                                       float boost) {
    if (boost <= 0.0f) {
        throw core::exception::StringException("only boost >=0 allowed");
    }
    if (aMultiplier < 0.0f) {
        throw core::exception::StringException("only multiplier >=0 allowed");
    }
    multiplier = aMultiplier;
    for (int i = 0; i < 3; ++i) {
        if (positive[i] < 0.0f || negative[i] < 0.0f) {
            throw core::exception::StringException("only multiplier >=0 allowed");
        }
        positiveMultipliers[i] = positive[i];
        negativeMultipliers[i] = negative[i];
    }
    curve.setSlopes(boost, 1.0f);
}

void VectorFullAdjuster::process(const core::matrix::GPVector3& v) {
    work = v;
    for (int i = 0; i < 3; ++i) {
        work[i] = work[i] > 0.0f ? work[i] * positiveMultipliers[i] : work[i] * negativeMultipliers[i];
    }
    work *= multiplier;
    limiter.process(work);
    const core::matrix::GPVector3& m = limiter.output;
    const float length = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    curve.process(length);
    if (length > 0.0f) {
        output = m * (curve.output / length);
    } else {
        output.setZero();
    }
}

void VectorFullAdjuster::reset() {
    limiter.reset();
    work.setZero();
    output.setZero();
}

}  // namespace core::filter
