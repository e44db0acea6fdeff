#include "gui/editors/EqualizerScale.h"

#include <cmath>
#include <cstdio>

namespace GUI {

namespace {

constexpr float rangeDecibels = 30.0f;

std::wstring widen(const char* text) {
    std::wstring wide;
    for (const char* c = text; *c != 0; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return wide;
}

}  // namespace

int EqualizerScale::position(float gain) {
    float decibels = 20.0f * static_cast<float>(std::log10(static_cast<double>(gain)));
    // log10 of 0 is -inf and of a negative gain or NaN is NaN: both show at the bottom.
    if (!(decibels >= -rangeDecibels)) {
        decibels = -rangeDecibels;
    } else if (decibels > rangeDecibels) {
        decibels = rangeDecibels;
    }
    const float scaled = std::floor(
        (1.0f - (decibels + rangeDecibels) / (2.0f * rangeDecibels)) * static_cast<float>(lastPosition) + 0.5f);
    if (!(scaled >= 0.0f)) {
        return 0;
    }
    return scaled > static_cast<float>(lastPosition) ? lastPosition : static_cast<int>(scaled);
}

float EqualizerScale::gain(int position) {
    const float u = 1.0f - static_cast<float>(position) / static_cast<float>(lastPosition);
    const float decibels = rangeDecibels * u - rangeDecibels * (1.0f - u);
    return static_cast<float>(std::pow(10.0, static_cast<double>(decibels / 20.0f)));
}

std::array<int, EqualizerScale::tickCount> EqualizerScale::tickPositions() {
    std::array<int, tickCount> ticks{};
    ticks[0] = position(1.0f);
    for (int i = 1; i <= 5; ++i) {
        const float factor = 6.0f * static_cast<float>(i);
        ticks[static_cast<size_t>(2 * i - 1)] = position(1.0f / factor);
        ticks[static_cast<size_t>(2 * i)] = position(factor);
    }
    return ticks;
}

std::wstring EqualizerScale::gainText(float gain) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(gain));
    return widen(text);
}

float EqualizerScale::bandFrequency(float sampleRate, float spacing, int band) {
    const float exponent = static_cast<float>(bandCount - 1 - band) * spacing;
    return (sampleRate / 2.0f) / static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
}

std::wstring EqualizerScale::frequencyText(float frequency) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1fHz", static_cast<double>(frequency));
    return widen(text);
}

}  // namespace GUI
