#pragma once

#include "core/filter/AmplitudeLimiter.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// Three amplitude limiters on the x, y and z lanes; w of the output is left alone.
class VectorAmplitudeLimiter : public core::matrix::AlignedObject {
public:
    VectorAmplitudeLimiter(float sampleRate, float attack, float release, float limit);
    virtual ~VectorAmplitudeLimiter();

    void process(const core::matrix::GPVector3& x);
    void reset();

    core::matrix::GPVector3 output;

private:
    AmplitudeLimiter limiterX;
    AmplitudeLimiter limiterY;
    AmplitudeLimiter limiterZ;
};

}  // namespace core::filter
