#pragma once

#include "core/matrix/AlignedObject.h"

namespace core::filter {

// Soft limiter: an envelope with fast attack and slow release keeps the output below the
// limit; the clipped excess stays in a carry that leaks by 0.95 a sample. The output lags
// the input by one sample.
class AmplitudeLimiter : public core::matrix::AlignedObject {
public:
    AmplitudeLimiter(float sampleRate, float attack, float release, float limit);
    virtual ~AmplitudeLimiter();

    void process(float x);
    void reset();

    float output;

private:
    float attackFactor;
    float releaseFactor;
    float inverseLimit;
    float carry;
    float envelope;
};

}  // namespace core::filter
