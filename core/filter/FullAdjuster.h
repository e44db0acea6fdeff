#pragma once

#include "core/filter/AmplitudeLimiter.h"
#include "core/filter/SensitivityAdjuster.h"

namespace core::filter {

// Sign-dependent multiplier, limiter and sensitivity curve in a row, for one channel.
class FullAdjuster : public core::matrix::AlignedObject {
public:
    FullAdjuster(float sampleRate, float attack, float release, float limit);
    virtual ~FullAdjuster();

    void setParameters(float positiveMultiplier, float negativeMultiplier, float boost);
    void process(float x);
    void reset();

    float output;

private:
    float positiveMultiplier;
    float negativeMultiplier;
    float boost;
    float lastScaledInput;
    SensitivityAdjuster curve;
    AmplitudeLimiter limiter;
};

}  // namespace core::filter
