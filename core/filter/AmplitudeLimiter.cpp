/*
 * One limiter step per sample: process feeds the input into a leaking carry and divides the carry
 * by a smoothed over-limit envelope; reset clears all three state values.
 */
#include "core/filter/AmplitudeLimiter.h"

#include <algorithm>
#include <cmath>

namespace core::filter {

// Per-sample smoothing weights: at 48000 Hz and a 0.001 s attack the envelope closes 1/48 of its
// gap each sample.
AmplitudeLimiter::AmplitudeLimiter(float sampleRate, float attack, float release, float limit)
    : output(0.0f),
      attackFactor(1.0f / (sampleRate * attack)),
      releaseFactor(1.0f / (sampleRate * release)),
      inverseLimit(1.0f / limit),
      carry(0.0f),
      envelope(0.0f) {}

AmplitudeLimiter::~AmplitudeLimiter() = default;

void AmplitudeLimiter::process(float x) {
    const float d = std::fabs(carry) * inverseLimit;
    const float k = d > envelope ? attackFactor : releaseFactor;
    envelope = (1.0f - k) * envelope + k * d;
    // Only an envelope above 1 (carry above the limit) lowers the output: carry 3 with envelope 2
    // gives 1.5.
    output = carry / std::max(envelope, 1.0f);
    carry = (carry + x - output) * 0.95f;
}

void AmplitudeLimiter::reset() {
    output = 0.0f;
    carry = 0.0f;
    envelope = 0.0f;
}

}  // namespace core::filter
