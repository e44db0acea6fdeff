#pragma once

#include <array>

namespace GUI {

// Fills the seven bands of an equalizer from two ramps: the left one ends at leftEnd (Hz)
// and, for a positive leftSlope, weakens the bands below it; the right one starts at
// rightStart and, for a positive rightSlope, strengthens the bands above it. With both
// slopes 0 every gain is 1.
struct EqualizerQuickFill {
    static constexpr int bandCount = 7;
    // The band frequencies the fill works on: 50 / 2^6 * 2^band, 0.78125 to 50 Hz.
    static float bandFrequency(int band);

    // The gains of bands 0 to 6, each clamped to the sliders' range (+-30 dB).
    std::array<float, bandCount> gains() const;

    float leftEnd = 5.0f;
    float leftSlope = 0.0f;
    float rightStart = 15.0f;
    float rightSlope = 0.0f;
};

}  // namespace GUI
