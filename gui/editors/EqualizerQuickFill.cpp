#include "gui/editors/EqualizerQuickFill.h"

#include <cmath>

namespace GUI {

namespace {

// Powers are taken in double on float arguments and rounded to float.
float power(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace

float EqualizerQuickFill::bandFrequency(int band) {
    return 50.0f / 64.0f * power(2.0f, static_cast<float>(band));
}

std::array<float, EqualizerQuickFill::bandCount> EqualizerQuickFill::gains() const {
    const float lowest = static_cast<float>(std::pow(10.0, -1.5));
    const float highest = static_cast<float>(std::pow(10.0, 1.5));
    std::array<float, bandCount> result{};
    for (int band = 0; band < bandCount; ++band) {
        const float f = bandFrequency(band);
        const float left = power(leftEnd / f + 1.0f, -leftSlope) / power(2.0f, -leftSlope);
        const float right = power(f / rightStart + 1.0f, rightSlope) / power(2.0f, rightSlope);
        float gain = left * right;
        if (!(gain >= lowest)) {
            gain = lowest;
        } else if (gain > highest) {
            gain = highest;
        }
        result[static_cast<size_t>(band)] = gain;
    }
    return result;
}

}  // namespace GUI
