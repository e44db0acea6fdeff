#include "core/filter/FrequenciesSplitter.h"

#include <cmath>

#include "core/exception/StringException.h"

namespace core::filter {

template <typename T>
FrequenciesSplitter<T>::FrequenciesSplitter(float aSampleRate, float aSpacing, std::int32_t count, const T& aInitial)
    : sampleRate(aSampleRate), spacing(aSpacing), n(count), initial(aInitial) {
    if (n < 1) {
        throw core::exception::StringException("at least one band needed");
    }
    bands.resize(static_cast<std::size_t>(n));
    bandOutputs.resize(static_cast<std::size_t>(n));
    const float ratio = static_cast<float>(std::pow(2.0, static_cast<double>(spacing)));
    float f = sampleRate * 0.5f;
    for (std::int32_t i = n - 1; i >= 0; --i) {
        f = f / ratio;
        bands[i].setBandPass(f, sampleRate, spacing, initial);
        bandOutputs[i] = initial;
    }
    const float corner = static_cast<float>(std::pow(static_cast<double>(sampleRate * (f / 2.0f)), 0.5));
    residualLowPass.setLowPass(corner, sampleRate, spacing, initial);
    residualHighPass.setHighPass(corner, sampleRate, spacing, initial);
}

template <typename T>
FrequenciesSplitter<T>::~FrequenciesSplitter() = default;

template <typename T>
void FrequenciesSplitter<T>::filter(const T& x) {
    T r = x;
    for (std::int32_t i = 0; i < n; ++i) {
        bandOutputs[i] = bands[i].filter(x);
        r = r - bandOutputs[i];
    }
    bandOutputs[0] = bandOutputs[0] + residualLowPass.filter(r);
    bandOutputs[n - 1] = bandOutputs[n - 1] + residualHighPass.filter(r);
}

template <typename T>
void FrequenciesSplitter<T>::reset() {
    for (std::int32_t i = 0; i < n; ++i) {
        bands[i].reset();
        bandOutputs[i] = initial;
    }
    residualLowPass.reset();
    residualHighPass.reset();
}

template <typename T>
std::complex<float> FrequenciesSplitter<T>::getFrequencyResponse(float frequency, const float* gains) const {
    std::complex<float> weighted(0.0f, 0.0f);
    std::complex<float> sum(0.0f, 0.0f);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::complex<float> h = bands[i].getFrequencyResponse(frequency);
        weighted += gains[i] * h;
        sum += h;
    }
    const std::complex<float> low = residualLowPass.getFrequencyResponse(frequency);
    const std::complex<float> high = residualHighPass.getFrequencyResponse(frequency);
    return weighted + (gains[0] * low + gains[n - 1] * high) * (1.0f - sum);
}

template class FrequenciesSplitter<float>;
template class FrequenciesSplitter<core::matrix::GPVector3>;

}  // namespace core::filter
