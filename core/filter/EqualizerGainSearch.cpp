#include "core/filter/EqualizerGainSearch.h"

#include <cmath>

namespace core::filter {

template <typename T>
EqualizerGainSearch::EqualizerGainSearch(const FrequenciesSplitter<T>& splitter) : n(splitter.getBandCount()) {
    const float sampleRate = splitter.getSampleRate();
    const float halfStep = static_cast<float>(std::pow(2.0, static_cast<double>(splitter.getSpacing() / 2.0f)));
    float f = sampleRate / 2.0f;
    auto probe = [this](float frequency, int target) {
        probes.push_back(frequency);
        probeTargets.push_back(target);
    };
    probe(f, n - 1);
    f = f / halfStep;
    probe(f, n - 1);
    f = f / halfStep;
    for (int k = n - 1; k >= 0; --k) {
        probe(f, k);
        if (k > 0) {
            f = f / halfStep;
            probe(f, -1 - (k - 1));
            f = f / halfStep;
        }
    }
    probe(f, 0);
    probe(0.0f, 0);

    responses.reserve(probes.size() * static_cast<std::size_t>(n + 2));
    for (float frequency : probes) {
        for (std::int32_t i = 0; i < n; ++i) {
            responses.push_back(splitter.getBandSection(i).getFrequencyResponse(frequency));
        }
        responses.push_back(splitter.getResidualLowPass().getFrequencyResponse(frequency));
        responses.push_back(splitter.getResidualHighPass().getFrequencyResponse(frequency));
    }
}

template EqualizerGainSearch::EqualizerGainSearch(const FrequenciesSplitter<float>&);
template EqualizerGainSearch::EqualizerGainSearch(const FrequenciesSplitter<core::matrix::GPVector3>&);

std::complex<float> EqualizerGainSearch::response(std::size_t probe, const float* gains) const {
    // The splitter's own sum, in the same order, from the cached section responses.
    const std::complex<float>* h = &responses[probe * static_cast<std::size_t>(n + 2)];
    std::complex<float> weighted(0.0f, 0.0f);
    std::complex<float> sum(0.0f, 0.0f);
    for (std::int32_t i = 0; i < n; ++i) {
        weighted += gains[i] * h[i];
        sum += h[i];
    }
    return weighted + (gains[0] * h[n] + gains[n - 1] * h[n + 1]) * (1.0f - sum);
}

float EqualizerGainSearch::error(const float* targets, const float* gains) const {
    float e = 0.0f;
    for (std::size_t p = 0; p < probes.size(); ++p) {
        const int t = probeTargets[p];
        const float target = t >= 0 ? targets[t] : (targets[-1 - t] + targets[-t]) * 0.5f;
        e += std::fabs(target - std::abs(response(p, gains)));
    }
    return e;
}

void EqualizerGainSearch::search(const float* targets, float* gains, float step) const {
    int misses = 0;
    for (int rounds = 0; rounds < 2000; ++rounds) {
        int bestIndex = -1;
        float bestChange = 0.0f;
        for (std::int32_t i = 0; i < n; ++i) {
            if (gains[i] + step < 0.0f) {
                continue;
            }
            const float e0 = error(targets, gains);
            gains[i] += step;
            const float e1 = error(targets, gains);
            gains[i] -= step;
            if (e1 - e0 < bestChange) {
                bestChange = e1 - e0;
                bestIndex = i;
            }
        }
        if (bestIndex >= 0) {
            gains[bestIndex] += step;
            misses = 0;
        } else {
            step = -step;
            misses += 1;
            if (misses > 1) {
                return;
            }
        }
    }
}

void EqualizerGainSearch::fit(const float* targets, float* gains) const {
    for (std::int32_t i = 0; i < n; ++i) {
        gains[i] = targets[i];
    }
    search(targets, gains, 1.0f);
    search(targets, gains, 0.1f);
    search(targets, gains, 0.01f);
}

}  // namespace core::filter
