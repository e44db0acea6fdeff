#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/FXSampleTables.h"

using Source::FX::FXSample;

TEST(SampleTables, CountsSpreadBoundsAndMeans) {
    struct Case {
        const FXSample* table;
        std::uint32_t count;
        std::uint32_t expectedCount;
        double rms[3];
        float bound;
    } cases[] = {
        {Source::FX::engineSamples, Source::FX::engineSampleCount, 1398, {0.264, 0.210, 0.168}, 0.97f},
        {Source::FX::rumbleSamples, Source::FX::rumbleSampleCount, 2039, {0.0761, 0.0321, 0.0879}, 0.24f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, c.expectedCount);
        for (int axis = 0; axis < 3; ++axis) {
            double sum = 0.0;
            double squares = 0.0;
            for (std::uint32_t i = 0; i < c.count; ++i) {
                const float v = axis == 0 ? c.table[i].x : axis == 1 ? c.table[i].y : c.table[i].z;
                ASSERT_LE(std::fabs(v), c.bound) << i;
                sum += v;
                squares += static_cast<double>(v) * v;
            }
            const double rms = std::sqrt(squares / c.count);
            EXPECT_NEAR(rms, c.rms[axis], c.rms[axis] * 0.002) << c.count << " axis " << axis;
            EXPECT_NEAR(sum / c.count, 0.0, rms * 0.01) << c.count << " axis " << axis;
        }
    }
}
