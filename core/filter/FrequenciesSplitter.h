#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "core/filter/Biquad.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// Cuts a signal into n bands one spacing (octaves) apart, band 0 lowest. What the band-pass
// sections miss is split by a low-pass and a high-pass at one corner and added to the lowest
// and the highest band, so that with unit weights the bands add up to about the input.
template <typename T>
class FrequenciesSplitter : public core::matrix::AlignedObject {
public:
    FrequenciesSplitter(float sampleRate, float spacing, std::int32_t n, const T& initial);
    virtual ~FrequenciesSplitter();

    void filter(const T& x);
    // Every section back to its reset value; band outputs := the initial value.
    void reset();

    const T* getBandOutputs() const { return bandOutputs.data(); }
    const T& getBandOutput(std::int32_t i) const { return bandOutputs[i]; }
    std::int32_t getBandCount() const { return n; }
    float getSampleRate() const { return sampleRate; }
    float getSpacing() const { return spacing; }
    const T& getInitialValue() const { return initial; }
    const Biquad<T>& getBandSection(std::int32_t i) const { return bands[i]; }
    const Biquad<T>& getResidualLowPass() const { return residualLowPass; }
    const Biquad<T>& getResidualHighPass() const { return residualHighPass; }

    // Response of the sum of gain_i * band_i, residual paths included.
    std::complex<float> getFrequencyResponse(float frequency, const float* gains) const;

private:
    float sampleRate;
    float spacing;
    std::int32_t n;
    std::vector<Biquad<T>> bands;
    Biquad<T> residualLowPass;
    Biquad<T> residualHighPass;
    std::vector<T> bandOutputs;
    T initial;
};

extern template class FrequenciesSplitter<float>;
extern template class FrequenciesSplitter<core::matrix::GPVector3>;

}  // namespace core::filter
