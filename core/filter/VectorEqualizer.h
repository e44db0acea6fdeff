#pragma once

#include <cstdint>
#include <vector>

#include "core/filter/FrequenciesSplitter.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// Weighs the bands of a vector splitter with one weight per band and axis.
class VectorEqualizer : public core::matrix::AlignedObject {
public:
    VectorEqualizer(float sampleRate, float spacing, std::int32_t n, const core::matrix::GPVector3& initial);
    virtual ~VectorEqualizer();

    // n * 3 targets, band-major (band 0 x, y, z, band 1 x, y, z, ...); each axis is fitted
    // on its own.
    void setTargets(const float* targets);
    void process(const core::matrix::GPVector3& x);
    void reset();

    const core::matrix::GPVector3* getGains() const { return gains.data(); }
    float getSampleRate() const { return sampleRate; }
    const FrequenciesSplitter<core::matrix::GPVector3>& getSplitter() const { return splitter; }

private:
    core::matrix::GPVector3 initialValue;
    float sampleRate;
    std::int32_t n;
    FrequenciesSplitter<core::matrix::GPVector3> splitter;
    std::vector<core::matrix::GPVector3> gains;

public:
    core::matrix::GPVector3 output;
};

}  // namespace core::filter
