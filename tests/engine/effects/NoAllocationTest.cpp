#include <gtest/gtest.h>

#include <cmath>

#include "core/filter/FullAdjuster.h"
#include "core/filter/TrajectoryDerivativeFilter.h"
#include "core/filter/VectorEqualizer.h"
#include "core/filter/VectorFullAdjuster.h"
#include "engine/effects/FXAircraft.h"
#include "engine/effects/FXTruck.h"
#include "tests/support/AllocationCounter.h"

using core::matrix::GPVector3;

TEST(ForceChainAllocation, TickPathsAllocateNothing) {
    core::filter::VectorEqualizer equalizer(100.0f, 1.0f, 7, GPVector3());
    const float targets[21] = {1, 1, 1, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};
    equalizer.setTargets(targets);
    core::filter::VectorFullAdjuster adjuster(100.0f, 0.01f, 0.2f, 1.0f);
    const float ones[3] = {1, 1, 1};
    adjuster.setParameters(1.0f, ones, ones, 1.5f);
    core::filter::FullAdjuster channel(100.0f, 0.01f, 0.2f, 1.0f);
    core::filter::TrajectoryDerivativeFilter<GPVector3> derivative;
    derivative.init(6, GPVector3(), 0.5f, 10.0f);
    Source::FX::FXAircraft aircraft;
    Source::FX::FXTruck truck;

    const long before = testsupport::allocationCount();
    for (int i = 0; i < 2000; ++i) {
        const float t = 1.0f + 0.01f * static_cast<float>(i);
        const GPVector3 x(std::sin(t), std::cos(3.0f * t), 0.1f * t);
        equalizer.process(x);
        adjuster.process(equalizer.output);
        channel.process(adjuster.output.x);
        derivative.applyFilter(t, x);
        aircraft.update(5000.0f, 30.0f, 80.0f, i % 3, 0.0f, 0.0f);
        aircraft.refresh();
        truck.update(20.0f, 3000.0f, 6000.0f);
        truck.refresh();
    }
    const long during = testsupport::allocationCount() - before;
    // The counter does see allocations.
    int* volatile probe = new int(1);
    delete probe;
    const long withOne = testsupport::allocationCount() - before;
    EXPECT_EQ(during, 0);
    EXPECT_EQ(withOne, during + 1);
}
