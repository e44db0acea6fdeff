#include "core/filter/VectorAmplitudeLimiter.h"

namespace core::filter {

VectorAmplitudeLimiter::VectorAmplitudeLimiter(float sampleRate, float attack, float release, float limit)
    : limiterX(sampleRate, attack, release, limit),
      limiterY(sampleRate, attack, release, limit),
      limiterZ(sampleRate, attack, release, limit) {}

VectorAmplitudeLimiter::~VectorAmplitudeLimiter() = default;

void VectorAmplitudeLimiter::process(const core::matrix::GPVector3& x) {
    limiterX.process(x.x);
    limiterY.process(x.y);
    limiterZ.process(x.z);
    output.x = limiterX.output;
    output.y = limiterY.output;
    output.z = limiterZ.output;
}

void VectorAmplitudeLimiter::reset() {
    limiterX.reset();
    limiterY.reset();
    limiterZ.reset();
}

}  // namespace core::filter
