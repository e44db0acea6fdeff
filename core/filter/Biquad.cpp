/*
 * Designs low-, high- or band-pass sections from a frequency, sample rate and bandwidth, then runs
 * them one sample at a time. design keeps the raw coefficients, which only getFrequencyResponse
 * uses, and normalised ones for filter; it also fills the history, output and reset value with the
 * initial value. Float and GPVector3 are the two instantiations.
 */
#include "core/filter/Biquad.h"

#include <cmath>

namespace core::filter {

template <typename T>
Biquad<T>::Biquad()
    : inputs{T(), T(), T()},
      olderOutput(),
      b0(0.0f),
      b1(0.0f),
      b2(0.0f),
      a0(1.0f),
      a1(0.0f),
      a2(0.0f),
      nb0(0.0f),
      nb1(0.0f),
      nb2(0.0f),
      na1(0.0f),
      na2(0.0f),
      resetValue(),
      output(),
      sampleRate(0.0f),
      frequency(0.0f) {}

template <typename T>
Biquad<T>::~Biquad() = default;

template <typename T>
void Biquad<T>::design(Kind kind, float f, float fs, float bw, const T& initial) {
    sampleRate = fs;
    frequency = f;
    inputs[0] = inputs[1] = inputs[2] = initial;
    olderOutput = initial;
    output = initial;
    resetValue = initial;

    // w is the angular frequency in radians per sample; f must lie strictly between 0 and fs/2 so
    // that s is nonzero in the division below.
    const float w = 6.28318f * f / fs;
    const float c = static_cast<float>(std::cos(static_cast<double>(w)));
    const float s = static_cast<float>(std::sin(static_cast<double>(w)));
    const float ln2 = static_cast<float>(std::log(2.0));
    // alpha = sin w * sinh(ln2/2 * bw * w/sin w); for bw 1 at w = pi/2 the argument is about
    // 0.544, so alpha is about 0.572.
    const float argument = ln2 * 0.5f * bw * (w / s);
    const float alpha = s * static_cast<float>(std::sinh(static_cast<long double>(argument)));

    switch (kind) {
        case Kind::lowPass:
            b0 = (1.0f - c) / 2.0f;
            b1 = 1.0f - c;
            b2 = (1.0f - c) / 2.0f;
            break;
        case Kind::highPass:
            b0 = (1.0f + c) / 2.0f;
            b1 = -(1.0f + c);
            b2 = (1.0f + c) / 2.0f;
            break;
        case Kind::bandPass:
            b0 = alpha;
            b1 = 0.0f;
            b2 = -alpha;
            break;
    }
    a0 = 1.0f + alpha;
    a1 = -2.0f * c;
    a2 = 1.0f - alpha;

    // nb1 and nb2 divide by b0 because filter multiplies them by inputs already scaled by b0/a0,
    // which leaves b1/a0 and b2/a0; b0 must be nonzero.
    nb0 = b0 / a0;
    nb1 = b1 / b0;
    nb2 = b2 / b0;
    na1 = a1 / a0;
    na2 = a2 / a0;
}

template <typename T>
void Biquad<T>::setLowPass(float f, float fs, float bw, const T& initial) {
    design(Kind::lowPass, f, fs, bw, initial);
}

template <typename T>
void Biquad<T>::setHighPass(float f, float fs, float bw, const T& initial) {
    design(Kind::highPass, f, fs, bw, initial);
}

template <typename T>
void Biquad<T>::setBandPass(float f, float fs, float bw, const T& initial) {
    design(Kind::bandPass, f, fs, bw, initial);
}

template <typename T>
const T& Biquad<T>::filter(const T& x) {
    inputs[0] = inputs[1];
    inputs[1] = inputs[2];
    inputs[2] = x * nb0;
    const T y = inputs[2] + inputs[1] * nb1 + inputs[0] * nb2 - output * na1 - olderOutput * na2;
    olderOutput = output;
    output = y;
    return output;
}

template <typename T>
void Biquad<T>::reset() {
    inputs[0] = inputs[1] = inputs[2] = resetValue;
    olderOutput = resetValue;
    output = resetValue;
}

template <typename T>
std::complex<float> Biquad<T>::getFrequencyResponse(float f) const {
    const float w = 6.28318f * f / sampleRate;
    const std::complex<float> e(static_cast<float>(std::cos(static_cast<double>(w))),
                                static_cast<float>(std::sin(static_cast<double>(w))));
    // z1 = e^-jw and z2 = e^-2jw; the raw coefficients give the same ratio as the normalised ones.
    const std::complex<float> z1 = std::complex<float>(1.0f, 0.0f) / e;
    const std::complex<float> z2 = z1 / e;
    return (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2);
}

// The header declares these extern, so this unit is the only one that instantiates them.
template class Biquad<float>;
template class Biquad<core::matrix::GPVector3>;

}  // namespace core::filter
