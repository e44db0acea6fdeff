#include "core/filter/FullAdjuster.h"

#include <algorithm>

#include "core/exception/StringException.h"

namespace core::filter {

FullAdjuster::FullAdjuster(float sampleRate, float attack, float release, float limit)
    : output(0.0f),
      positiveMultiplier(1.0f),
      negativeMultiplier(1.0f),
      boost(1.0f),
      lastScaledInput(0.0f),
      limiter(sampleRate, attack, release, limit) {
    setParameters(1.0f, 1.0f, 1.0f);
}

FullAdjuster::~FullAdjuster() = default;

void FullAdjuster::setParameters(float positive, float negative, float aBoost) {
    if (aBoost <= 0.0f) {
        throw core::exception::StringException("only boost >=0 allowed");
    }
    if (positive < 0.0f || negative < 0.0f) {
        throw core::exception::StringException("only multiplier >=0 allowed");
    }
    positiveMultiplier = positive;
    negativeMultiplier = negative;
    boost = aBoost;
    curve.setBoost(aBoost);
}

void FullAdjuster::process(float x) {
    const float v = x > 0.0f ? x * positiveMultiplier : x * negativeMultiplier;
    lastScaledInput = v;
    limiter.process(v);
    const float l = limiter.output;
    if (x > 0.0f) {
        curve.process(std::max(l, 0.0f));
        output = curve.output;
    } else {
        curve.process(std::max(-l, 0.0f));
        output = -curve.output;
    }
}

void FullAdjuster::reset() {
    output = 0.0f;
    lastScaledInput = 0.0f;
    limiter.reset();
}

}  // namespace core::filter
