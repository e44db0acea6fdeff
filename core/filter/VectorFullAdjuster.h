#pragma once

#include "core/filter/SensitivityAdjuster.h"
#include "core/filter/VectorAmplitudeLimiter.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// Per-axis sign-dependent multipliers, an overall multiplier, a vector limiter, and the
// sensitivity curve on the length (the direction is kept). setParameters must come before
// the first process.
class VectorFullAdjuster : public core::matrix::AlignedObject {
public:
    VectorFullAdjuster(float sampleRate, float attack, float release, float limit);
    virtual ~VectorFullAdjuster();

    void setParameters(float multiplier, const float positive[3], const float negative[3], float boost);
    void process(const core::matrix::GPVector3& v);
    void reset();

    core::matrix::GPVector3 output;

private:
    VectorAmplitudeLimiter limiter;
    SensitivityAdjuster curve;
    core::matrix::GPVector3 work;
    float multiplier;
    float positiveMultipliers[3];
    float negativeMultipliers[3];
};

}  // namespace core::filter
