#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/force/ForceBuilder.h"

namespace {

void BM_ForceBuilderBuild(benchmark::State& state) {
    Source::Profile::SourceProfile_1 profile;
    profile.setDefault();
    for (auto& group : profile.groups) {
        group.enabled = true;
    }
    profile.simid = 1;
    profile.enabled_4 = true;
    profile.enabled_4_1 = true;
    Source::ForceBuilder* builder = new Source::ForceBuilder(100.0f, 1.0f, 0.01f, 0.2f, 1.0f);
    builder->setSourceProfile(profile);
    builder->setMorvaProfile(Morva::Profile::MorvaProfile_2());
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
