#pragma once

#include <cstdint>
#include <vector>

#include "core/filter/FrequenciesSplitter.h"

namespace core::filter {

// Weighs the bands of a splitter; the weights are fitted to target gains per band.
class Equalizer : public core::matrix::AlignedObject {
public:
    Equalizer(float sampleRate, float spacing, std::int32_t n, float initial);
    virtual ~Equalizer();

    // Fits the equalizer's own weights to the n targets.
    void fitGains(const float* targets);
    // Writes the weights fitted to the n targets into weights; the equalizer is unchanged.
    void fitGains(const float* targets, float* weights) const;
    void process(float x);
    void reset();

    const float* getGains() const { return gains.data(); }
    float getSampleRate() const { return sampleRate; }
    const FrequenciesSplitter<float>& getSplitter() const { return splitter; }

private:
    float sampleRate;
    std::int32_t n;
    FrequenciesSplitter<float> splitter;
    std::vector<float> gains;

public:
    float output;

private:
    float resetValue;
};

}  // namespace core::filter
