#include "core/filter/VectorEqualizer.h"

#include "core/filter/EqualizerGainSearch.h"

namespace core::filter {

using core::matrix::GPVector3;

VectorEqualizer::VectorEqualizer(float aSampleRate, float spacing, std::int32_t count, const GPVector3& initial)
    : initialValue(initial),
      sampleRate(aSampleRate),
      n(count),
      splitter(aSampleRate, spacing, count, initial),
      gains(static_cast<std::size_t>(count), GPVector3(1.0f, 1.0f, 1.0f, 1.0f)),
      output(initial) {}

VectorEqualizer::~VectorEqualizer() = default;

void VectorEqualizer::setTargets(const float* targets) {
    const EqualizerGainSearch search(splitter);
    std::vector<float> axisTargets(static_cast<std::size_t>(n));
    std::vector<float> axisGains(static_cast<std::size_t>(n));
    for (int axis = 0; axis < 3; ++axis) {
        for (std::int32_t i = 0; i < n; ++i) {
            axisTargets[i] = targets[i * 3 + axis];
        }
        search.fit(axisTargets.data(), axisGains.data());
        for (std::int32_t i = 0; i < n; ++i) {
            gains[i][axis] = axisGains[i];
        }
    }
}

void VectorEqualizer::process(const GPVector3& x) {
    splitter.filter(x);
    const GPVector3* bands = splitter.getBandOutputs();
    GPVector3 sum;
    for (std::int32_t i = 0; i < n; ++i) {
        sum += bands[i] * gains[i];
    }
    output = sum;
}

void VectorEqualizer::reset() {
    splitter.reset();
    output = initialValue;
}

}  // namespace core::filter
