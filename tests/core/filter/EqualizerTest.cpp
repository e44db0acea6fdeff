#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/filter/Equalizer.h"
#include "core/filter/EqualizerGainSearch.h"
#include "core/filter/VectorEqualizer.h"

using core::filter::Equalizer;
using core::filter::EqualizerGainSearch;
using core::filter::VectorEqualizer;
using core::matrix::GPVector3;

TEST(EqualizerGainSearch, ProbesCentresHalfStepsTopAndDc) {
    Equalizer e(100.0f, 1.0f, 7, 0.0f);
    const EqualizerGainSearch search(e.getSplitter());
    const std::vector<float>& p = search.getProbeFrequencies();
    ASSERT_EQ(p.size(), 17u);
    EXPECT_EQ(p[0], 50.0f);
    EXPECT_NEAR(p[1], 35.3553f, 1e-3f);
    EXPECT_EQ(p[2], 25.0f);
    EXPECT_NEAR(p[3], 17.6777f, 1e-3f);
    EXPECT_NEAR(p[13], 0.552427f, 1e-5f);
    EXPECT_NEAR(p[14], 0.390625f, 1e-6f);
    EXPECT_NEAR(p[15], 0.390625f, 1e-6f);
    EXPECT_EQ(p[16], 0.0f);
}

TEST(Equalizer, FitsAreDeterministicNonNegativeAndBetterThanTheTargets) {
    const std::vector<std::vector<float>> targetSets = {
        {1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, 1, 0, 0}, {2, 1.5f, 1, 0.5f, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 3}};
    for (const std::vector<float>& targets : targetSets) {
        Equalizer e(100.0f, 1.0f, 7, 0.0f);
        const EqualizerGainSearch search(e.getSplitter());
        e.fitGains(targets.data());
        std::vector<float> again(7);
        e.fitGains(targets.data(), again.data());
        for (int i = 0; i < 7; ++i) {
            EXPECT_GE(e.getGains()[i], 0.0f) << i;
            EXPECT_EQ(again[i], e.getGains()[i]) << i;
        }
        EXPECT_LE(search.error(targets.data(), e.getGains()), search.error(targets.data(), targets.data()));
    }
    // Unit targets are met closely by weights near 1.
    Equalizer flat(100.0f, 1.0f, 7, 0.0f);
    const float ones[7] = {1, 1, 1, 1, 1, 1, 1};
    flat.fitGains(ones);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(flat.getGains()[i], 1.0f, 0.3f) << i;
    }
}

TEST(Equalizer, SecondFormLeavesTheEqualizerAlone) {
    Equalizer e(100.0f, 1.0f, 7, 0.0f);
    const float targets[7] = {0, 0, 0, 2, 0, 0, 0};
    float weights[7];
    e.fitGains(targets, weights);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(e.getGains()[i], 1.0f);
    }
    EXPECT_GT(weights[3], 1.0f);
}

TEST(Equalizer, UnitGainsPassAConstantAndResetRestores) {
    Equalizer e(100.0f, 1.0f, 7, 0.0f);
    for (int i = 0; i < 20000; ++i) {
        e.process(0.7f);
    }
    EXPECT_NEAR(e.output, 0.7f, 1e-3f);
    e.reset();
    EXPECT_EQ(e.output, 0.0f);
    EXPECT_EQ(e.getSplitter().getBandOutput(0), 0.0f);
}

TEST(VectorEqualizer, EachAxisIsFittedLikeTheScalarEqualizer) {
    const float x[7] = {1, 1, 1, 1, 1, 1, 1};
    const float y[7] = {0, 0, 1, 1, 1, 0, 0};
    const float z[7] = {0, 0, 0, 0, 0, 0, 3};
    float targets[21];
    for (int i = 0; i < 7; ++i) {
        targets[i * 3] = x[i];
        targets[i * 3 + 1] = y[i];
        targets[i * 3 + 2] = z[i];
    }
    VectorEqualizer v(100.0f, 1.0f, 7, GPVector3());
    v.setTargets(targets);
    Equalizer scalar(100.0f, 1.0f, 7, 0.0f);
    float fitted[3][7];
    scalar.fitGains(x, fitted[0]);
    scalar.fitGains(y, fitted[1]);
    scalar.fitGains(z, fitted[2]);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(v.getGains()[i].x, fitted[0][i]);
        EXPECT_EQ(v.getGains()[i].y, fitted[1][i]);
        EXPECT_EQ(v.getGains()[i].z, fitted[2][i]);
    }
    // y is blocked at DC: a constant comes out near 0 there, and passes on x.
    for (int i = 0; i < 20000; ++i) {
        v.process(GPVector3(0.5f, 0.5f, 0.0f));
    }
    EXPECT_NEAR(v.output.x, 0.5f * v.getGains()[0].x, 1e-3f);
    EXPECT_NEAR(v.output.y, 0.5f * v.getGains()[0].y, 1e-3f);
}

TEST(Equalizer, FittedWeightsMatchTheReferenceSearch) {
    struct Case {
        float targets[7];
        float weights[7];
    };
    // Values from equalizer_reference.py, an independent model of the splitter and the search.
    const Case cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, {1.01999998f, 1.07000005f, 1.03999996f, 0.789999962f, 0.819999933f, 1.13f, 1.03999996f}},
        {{0, 0, 1, 1, 1, 0, 0}, {0.100000001f, 0, 0.0800000057f, 1.4000001f, 0.140000001f, 0, 0.0199999996f}},
        {{2, 1.5f, 1, 0.5f, 0, 0, 0}, {2, 1.18999994f, 0.100000001f, 0.200000018f, 0, 0, 0.0700000077f}},
        {{0, 0, 0, 0, 0, 0, 3}, {0.140000001f, 0, 0, 0, 1.11000001f, 0.0199999996f, 3}},
        {{0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2},
         {0.5f, 0.569999933f, 0.889999986f, 0.249999985f, 1.71000004f, 2.00999999f, 2.06999993f}},
    };
    const Equalizer e(100.0f, 1.0f, 7, 0.0f);
    for (const Case& c : cases) {
        float weights[7];
        e.fitGains(c.targets, weights);
        for (int i = 0; i < 7; ++i) {
            // The weights are sums of search steps: equal up to the rounding of those sums.
            EXPECT_NEAR(weights[i], c.weights[i], 1e-6f) << "targets " << c.targets[0] << "... band " << i;
        }
    }
}
