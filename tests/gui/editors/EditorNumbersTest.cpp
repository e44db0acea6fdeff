#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "gui/editors/EqualizerQuickFill.h"
#include "gui/editors/EqualizerScale.h"
#include "gui/editors/ProfileCopyName.h"
#include "gui/editors/SeatGainScale.h"

namespace {

using GUI::EqualizerScale;
using GUI::SeatGainScale;

const SeatGainScale level(0.0f, 2.0f);
const SeatGainScale sensitivity(0.01f, 2.0f);
const SeatGainScale holding(0.5f, 1.0f);

TEST(SeatGainScale, PositionsShowTheirValuesAsTruncatedPercentages) {
    struct Case {
        const SeatGainScale* scale;
        int position;
        float value;
        const wchar_t* percent;
    };
    const Case cases[] = {
        {&level, 0, 0.0f, L"0%"},           {&level, 7, 0.7f, L"70%"},  // 69.99999 in double; single precision gives 70
        {&level, 10, 1.0f, L"100%"},        {&level, 20, 2.0f, L"200%"},         {&sensitivity, 0, 0.01f, L"1%"},
        {&sensitivity, 1, 0.1095f, L"10%"}, {&sensitivity, 10, 1.005f, L"100%"}, {&sensitivity, 20, 2.0f, L"200%"},
        {&holding, 0, 0.5f, L"50%"},        {&holding, 1, 0.525f, L"52%"},       {&holding, 2, 0.55f, L"55%"},
        {&holding, 20, 1.0f, L"100%"},
    };
    for (const Case& c : cases) {
        const float value = c.scale->value(c.position);
        EXPECT_FLOAT_EQ(c.value, value) << c.position;
        EXPECT_EQ(c.percent, SeatGainScale::percentText(value)) << c.position;
        EXPECT_EQ(c.position, c.scale->position(value)) << c.position;
    }
}

TEST(SeatGainScale, ValuesGoToTheNearestPositionWithinTheRange) {
    struct Case {
        const SeatGainScale* scale;
        float value;
        int position;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {&level, 1.03f, 10},  {&level, 1.06f, 11},   {&level, 0.04f, 0},       {&level, 2.5f, 20},
        {&level, -1.0f, 0},   {&level, nan, 0},      {&sensitivity, 1.0f, 10}, {&holding, 0.75f, 10},
        {&holding, 0.51f, 0}, {&holding, 0.99f, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, c.scale->position(c.value)) << c.value;
    }
}

TEST(EqualizerScale, GainsToPositionsFromTopToBottom) {
    struct Case {
        float gain;
        int position;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f, 200}, {0.01f, 400}, {100.0f, 0},   {2.0f, 160},
        {0.5f, 240}, {1.1f, 194},  {31.7f, 0},    {0.0316228f, 400},
        {0.0f, 400}, {-1.0f, 400}, {infinity, 0}, {std::numeric_limits<float>::quiet_NaN(), 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, EqualizerScale::position(c.gain)) << c.gain;
    }
}

TEST(EqualizerScale, PositionsToGainsAndLabels) {
    struct Case {
        int position;
        float gain;
        const wchar_t* label;
    };
    const Case cases[] = {
        {0, 31.622776f, L"31.62"},   {1, 31.081356f, L"31.08"},   {100, 5.6234131f, L"5.62"},
        {160, 1.9952625f, L"2.00"},  {199, 1.0174193f, L"1.02"},  {200, 1.0f, L"1.00"},
        {201, 0.98287892f, L"0.98"}, {300, 0.17782794f, L"0.18"}, {400, 0.031622775f, L"0.03"},
    };
    for (const Case& c : cases) {
        const float gain = EqualizerScale::gain(c.position);
        EXPECT_FLOAT_EQ(c.gain, gain) << c.position;
        EXPECT_EQ(c.label, EqualizerScale::gainText(gain)) << c.position;
        EXPECT_EQ(c.position, EqualizerScale::position(gain)) << c.position;
    }
}

TEST(EqualizerScale, TicksAtTheGainsOneSixTwelveEighteenTwentyFourThirty) {
    const auto ticks = EqualizerScale::tickPositions();
    EXPECT_EQ((std::set<int>{200, 96, 304, 56, 344, 33, 367, 16, 384, 3, 397}),
              std::set<int>(ticks.begin(), ticks.end()));
}

TEST(EqualizerScale, BandFrequencyLabels) {
    const wchar_t* const labels[EqualizerScale::bandCount] = {L"0.8Hz",  L"1.6Hz",  L"3.1Hz", L"6.2Hz",
                                                              L"12.5Hz", L"25.0Hz", L"50.0Hz"};
    const float frequencies[EqualizerScale::bandCount] = {0.78125f, 1.5625f, 3.125f, 6.25f, 12.5f, 25.0f, 50.0f};
    for (int band = 0; band < EqualizerScale::bandCount; ++band) {
        const float frequency = EqualizerScale::bandFrequency(100.0f, 1.0f, band);
        EXPECT_FLOAT_EQ(frequencies[band], frequency) << band;
        EXPECT_FLOAT_EQ(frequencies[band], GUI::EqualizerQuickFill::bandFrequency(band)) << band;
        EXPECT_EQ(labels[band], EqualizerScale::frequencyText(frequency)) << band;
    }
    // Half the spacing puts the bands half an octave apart.
    EXPECT_EQ(L"6.2Hz", EqualizerScale::frequencyText(EqualizerScale::bandFrequency(100.0f, 0.5f, 0)));
}

TEST(EqualizerQuickFill, RampsGiveTheBandGains) {
    struct Case {
        GUI::EqualizerQuickFill fill;
        float gains[GUI::EqualizerQuickFill::bandCount];
    };
    const float low = 0.031622775f;
    const float high = 31.622776f;
    const Case cases[] = {
        {{}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        // 2 / (5 / f + 1): 2 / 7.4, 2 / 4.2, 2 / 2.6, 2 / 1.8, 2 / 1.4, 2 / 1.2, 2 / 1.1
        {{5.0f, 1.0f, 15.0f, 0.0f},
         {0.27027027f, 0.47619048f, 0.76923077f, 1.1111111f, 1.4285714f, 1.6666667f, 1.8181818f}},
        // (f / 15 + 1) / 2: the right ramp alone
        {{5.0f, 0.0f, 15.0f, 1.0f},
         {0.52604167f, 0.55208333f, 0.60416667f, 0.70833333f, 0.91666667f, 1.3333333f, 2.1666667f}},
        // Both ramps at once multiply; at 6.25 Hz: (2 / 1.8) * (1.4166667 / 2)
        {{5.0f, 1.0f, 15.0f, 1.0f},
         {0.14217343f, 0.26289683f, 0.46474359f, 0.78703704f, 1.3095238f, 2.2222222f, 3.9393939f}},
        // Steep ramps stop at the sliders' ends, +-30 dB.
        {{50.0f, 5.0f, 15.0f, 0.0f}, {low, low, low, low, low, 0.13168724f, 1.0f}},
        {{5.0f, 0.0f, 0.78125f, 5.0f}, {1.0f, 7.59375f, high, high, high, high, high}},
    };
    for (const Case& c : cases) {
        const auto gains = c.fill.gains();
        for (int band = 0; band < GUI::EqualizerQuickFill::bandCount; ++band) {
            EXPECT_NEAR(c.gains[band], gains[static_cast<size_t>(band)], 2e-6f * c.gains[band])
                << band << " left " << c.fill.leftSlope << " right " << c.fill.rightSlope;
        }
    }
}

TEST(ProfileCopyName, FirstFreeCandidate) {
    struct Case {
        const wchar_t* name;
        std::set<std::wstring> taken;
        const wchar_t* copy;
    };
    const Case cases[] = {
        {L"Race", {}, L"Race Copy"},
        {L"Race", {L"Race Copy", L"Race Copy 2"}, L"Race Copy 3"},
        {L"Race", {L"Race Copy 2"}, L"Race Copy"},
        {L"Race", {L"Race Copy", L"Race Copy 3"}, L"Race Copy 2"},
        {L"", {}, L" Copy"},
        {L"Race Copy", {L"Race Copy Copy"}, L"Race Copy Copy 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.copy, GUI::findCopyName(
                              c.name, [&](const std::wstring& candidate) { return c.taken.count(candidate) != 0; }))
            << c.name;
    }
}

}  // namespace
