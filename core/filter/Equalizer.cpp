/*
 * The splitter breaks each sample into n bands, and process sums them weighted by gains, which
 * start at 1 and change only through the one-argument fitGains. reset clears the splitter and
 * output but keeps the fitted gains.
 */
#include "core/filter/Equalizer.h"

#include "core/filter/EqualizerGainSearch.h"

namespace core::filter {

Equalizer::Equalizer(float aSampleRate, float spacing, std::int32_t count, float initial)
    : sampleRate(aSampleRate),
      n(count),
      splitter(aSampleRate, spacing, count, initial),
      gains(static_cast<std::size_t>(count), 1.0f),
      output(initial),
      resetValue(initial) {}

Equalizer::~Equalizer() = default;

void Equalizer::fitGains(const float* targets) {
    // The search fits against this splitter; targets must hold n values.
    EqualizerGainSearch(splitter).fit(targets, gains.data());
}

void Equalizer::fitGains(const float* targets, float* weights) const {
    EqualizerGainSearch(splitter).fit(targets, weights);
}

void Equalizer::process(float x) {
    splitter.filter(x);
    const float* bands = splitter.getBandOutputs();
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        sum += bands[i] * gains[i];
    }
    output = sum;
}

void Equalizer::reset() {
    splitter.reset();
    output = resetValue;
}

}  // namespace core::filter
