#include <benchmark/benchmark.h>

#include <cmath>

#include "core/filter/VectorEqualizer.h"
#include "core/filter/VectorFullAdjuster.h"
#include "engine/effects/FXAircraft.h"

using core::matrix::GPVector3;

static void VectorEqualizerProcess(benchmark::State& state) {
    core::filter::VectorEqualizer equalizer(100.0f, 1.0f, 7, GPVector3());
    float i = 0.0f;
    for (auto _ : state) {
        equalizer.process(GPVector3(std::sin(i), 0.5f, -0.25f));
        benchmark::DoNotOptimize(equalizer.output);
        i += 0.01f;
    }
}
BENCHMARK(VectorEqualizerProcess);

static void VectorFullAdjusterProcess(benchmark::State& state) {
    core::filter::VectorFullAdjuster adjuster(100.0f, 0.01f, 0.2f, 1.0f);
    const float ones[3] = {1, 1, 1};
    adjuster.setParameters(1.0f, ones, ones, 1.5f);
    float i = 0.0f;
    for (auto _ : state) {
        adjuster.process(GPVector3(std::sin(i), 0.5f, -0.25f));
        benchmark::DoNotOptimize(adjuster.output);
        i += 0.01f;
    }
}
BENCHMARK(VectorFullAdjusterProcess);

static void FXAircraftUpdate(benchmark::State& state) {
    Source::FX::FXAircraft aircraft;
    for (auto _ : state) {
        aircraft.update(5000.0f, 30.0f, 80.0f, 2, 0.0f, 0.0f);
        benchmark::DoNotOptimize(aircraft.fx);
    }
}
BENCHMARK(FXAircraftUpdate);
