#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "core/filter/FrequenciesSplitter.h"

namespace core::filter {

// The weight search of the equalizers: weights for the bands of a splitter so that the
// magnitude of the weighted sum meets target gains at the band centres, the half-spacing
// points between them, above the top band and at DC. The band responses at the probe
// frequencies are computed once per search.
class EqualizerGainSearch {
public:
    template <typename T>
    explicit EqualizerGainSearch(const FrequenciesSplitter<T>& splitter);

    // gains := targets (n values), then the search with steps 1, 0.1 and 0.01. Gains never
    // go below 0.
    void fit(const float* targets, float* gains) const;

    // The error of gains against targets: sum of |target - |H(f)|| over the probes.
    float error(const float* targets, const float* gains) const;

    // Probe frequencies, in order, and for each the band index of its target (a value of
    // -1 - k means the mean of the targets of bands k and k + 1).
    const std::vector<float>& getProbeFrequencies() const { return probes; }

private:
    std::complex<float> response(std::size_t probe, const float* gains) const;
    void search(const float* targets, float* gains, float step) const;

    std::int32_t n;
    std::vector<float> probes;
    std::vector<int> probeTargets;
    // Per probe: the n band responses, then the residual low-pass and high-pass.
    std::vector<std::complex<float>> responses;
};

}  // namespace core::filter
