#pragma once

#include <complex>

#include "core/matrix/AlignedObject.h"
#include "core/matrix/GPVector3.h"

namespace core::filter {

// One second-order IIR section (Audio EQ Cookbook designs, bandwidth in octaves) over float
// or GPVector3; the vector form runs the same coefficients on all four lanes. A design call
// must come before the first step.
template <typename T>
class Biquad : public core::matrix::AlignedObject {
public:
    Biquad();
    virtual ~Biquad();

    void setLowPass(float frequency, float sampleRate, float bandwidth, const T& initial);
    void setHighPass(float frequency, float sampleRate, float bandwidth, const T& initial);
    // Constant 0 dB peak band-pass.
    void setBandPass(float frequency, float sampleRate, float bandwidth, const T& initial);

    const T& filter(const T& x);
    void reset();
    // H(e^jw) with w = 6.28318 * frequency / sampleRate, from the raw coefficients.
    std::complex<float> getFrequencyResponse(float frequency) const;

    const T& getOutput() const { return output; }
    float getSampleRate() const { return sampleRate; }
    float getFrequency() const { return frequency; }
    const T& getResetValue() const { return resetValue; }

private:
    enum class Kind { lowPass, highPass, bandPass };
    void design(Kind kind, float frequency, float sampleRate, float bandwidth, const T& initial);

    T inputs[3];  // oldest first, each already scaled by b0/a0
    T olderOutput;
    float b0, b1, b2, a0, a1, a2;
    float nb0, nb1, nb2, na1, na2;  // b0/a0, b1/b0, b2/b0, a1/a0, a2/a0
    T resetValue;
    T output;
    float sampleRate;
    float frequency;
};

extern template class Biquad<float>;
extern template class Biquad<core::matrix::GPVector3>;

}  // namespace core::filter
