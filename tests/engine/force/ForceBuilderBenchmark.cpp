#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/force/ForceBuilder.h"
#include "tests/engine/force/ForceBuilderFixtures.h"

namespace {

void BM_ForceBuilderBuild(benchmark::State& state) {
    Source::ForceBuilder* builder =
        testsupport::newForceBuilder(testsupport::allGroupsProfile(), Morva::Profile::MorvaProfile_2());
    Source::SourceOutput record;
    record.valid = true;
    int tick = 0;
    for (auto _ : state) {
        const float t = 0.01f * static_cast<float>(tick++);
        record.trajectory.set(0.5f * std::sin(t), 0.3f * std::cos(0.7f * t), 0.1f);
        record.handling.set(0.1f * std::sin(3.0f * t), 0.0f, 0.0f);
        record.fx.set(0.02f * std::sin(40.0f * t), 0.0f, 0.01f);
        builder->build(record);
        benchmark::DoNotOptimize(builder->getFirstOutput());
    }
    delete builder;
}
BENCHMARK(BM_ForceBuilderBuild);

}  // namespace
