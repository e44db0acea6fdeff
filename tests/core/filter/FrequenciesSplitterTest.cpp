#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "core/filter/FrequenciesSplitter.h"

using core::filter::FrequenciesSplitter;
using core::matrix::GPVector3;

TEST(FrequenciesSplitter, SevenOctaveBandsAt100Hz) {
    FrequenciesSplitter<float> s(100.0f, 1.0f, 7, 0.0f);
    const float centres[] = {0.390625f, 0.78125f, 1.5625f, 3.125f, 6.25f, 12.5f, 25.0f};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.getBandSection(i).getFrequency(), centres[i]) << i;
        // Each band passes its own centre at 0 dB.
        EXPECT_NEAR(std::abs(s.getBandSection(i).getFrequencyResponse(centres[i])), 1.0f, 1e-4f) << i;
    }
    // sqrt(100 * 0.390625 / 2)
    EXPECT_NEAR(s.getResidualLowPass().getFrequency(), 4.41941738f, 1e-6f);
    EXPECT_EQ(s.getResidualHighPass().getFrequency(), s.getResidualLowPass().getFrequency());
}

TEST(FrequenciesSplitter, UnitGainsSumToAFlatResponse) {
    FrequenciesSplitter<float> s(100.0f, 1.0f, 7, 0.0f);
    const float ones[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_NEAR(std::abs(s.getFrequencyResponse(0.0f, ones)), 1.0f, 1e-5f);
    for (float f = 0.1f; f < 49.0f; f *= 1.3f) {
        // Roughly flat: the residual corner adds a bump of about 2 dB.
        EXPECT_NEAR(std::abs(s.getFrequencyResponse(f, ones)), 1.0f, 0.3f) << f;
    }
    // A single band weighed alone shows its band-pass shape plus its residual share.
    const float onlyMiddle[7] = {0, 0, 0, 1, 0, 0, 0};
    EXPECT_NEAR(std::abs(s.getFrequencyResponse(3.125f, onlyMiddle)), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(s.getFrequencyResponse(0.0f, onlyMiddle)), 0.0f, 1e-6f);
}

TEST(FrequenciesSplitter, TimeDomainSumFollowsResponseAndConstantGoesToBandZero) {
    FrequenciesSplitter<float> s(100.0f, 1.0f, 7, 0.0f);
    for (int i = 0; i < 20000; ++i) {
        s.filter(1.0f);
    }
    EXPECT_NEAR(s.getBandOutput(0), 1.0f, 1e-3f);
    for (int i = 1; i < 7; ++i) {
        EXPECT_NEAR(s.getBandOutput(i), 0.0f, 1e-3f) << i;
    }

    // A 3 Hz sine: the plain sum of the bands has the amplitude of the unit-gain response.
    FrequenciesSplitter<float> t(100.0f, 1.0f, 7, 0.0f);
    const float ones[7] = {1, 1, 1, 1, 1, 1, 1};
    float peak = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        t.filter(std::sin(6.2831853f * 3.0f * static_cast<float>(i) / 100.0f));
        float sum = 0.0f;
        for (int b = 0; b < 7; ++b) {
            sum += t.getBandOutput(b);
        }
        if (i >= 2900) {
            peak = std::max(peak, std::fabs(sum));
        }
    }
    EXPECT_NEAR(peak, std::abs(t.getFrequencyResponse(3.0f, ones)), 0.01f);
}

TEST(FrequenciesSplitter, SingleBandTakesBothResidualPaths) {
    FrequenciesSplitter<float> s(100.0f, 1.0f, 1, 0.0f);
    const float one = 1.0f;
    // The band and both residual halves together pass everything at DC and at the top.
    EXPECT_NEAR(std::abs(s.getFrequencyResponse(0.0f, &one)), 1.0f, 1e-5f);
    for (int i = 0; i < 5000; ++i) {
        s.filter(0.5f);
    }
    EXPECT_NEAR(s.getBandOutput(0), 0.5f, 1e-4f);
}

TEST(FrequenciesSplitter, VectorFormMatchesScalarLaneByLane) {
    FrequenciesSplitter<float> scalar(100.0f, 1.0f, 7, 0.0f);
    FrequenciesSplitter<GPVector3> vector(100.0f, 1.0f, 7, GPVector3());
    for (int i = 0; i < 200; ++i) {
        const float x = std::sin(0.7f * static_cast<float>(i)) + 0.2f;
        scalar.filter(x);
        vector.filter(GPVector3(x, 0.0f, -x));
        for (int b = 0; b < 7; ++b) {
            ASSERT_EQ(vector.getBandOutput(b).x, scalar.getBandOutput(b));
            ASSERT_EQ(vector.getBandOutput(b).z, -scalar.getBandOutput(b));
        }
    }
    vector.reset();
    EXPECT_EQ(vector.getBandOutput(3).x, 0.0f);
}
