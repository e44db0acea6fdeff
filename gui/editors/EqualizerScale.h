#pragma once

#include <array>
#include <string>

namespace GUI {

// The vertical sliders of the equalizer bands: positions 0 (top, +30 dB) to 400 (bottom,
// -30 dB), 0.15 dB a step, 0 dB in the middle.
class EqualizerScale {
public:
    static constexpr int lastPosition = 400;
    static constexpr int bandCount = 7;
    static constexpr int tickCount = 11;

    // The nearest position of a gain; gains beyond +-30 dB, 0 and values that are not
    // numbers show at an end.
    static int position(float gain);
    static float gain(int position);
    // The tick marks: the positions of the gains 1, 1/6 and 6, 1/12 and 12, ... 1/30 and 30.
    static std::array<int, tickCount> tickPositions();

    // The gain label of a band, "%.2f".
    static std::wstring gainText(float gain);
    // The frequency of band 0 to 6: (sampleRate / 2) / 2^((6 - band) * spacing).
    static float bandFrequency(float sampleRate, float spacing, int band);
    // Its label, "%.1fHz".
    static std::wstring frequencyText(float frequency);
};

}  // namespace GUI
