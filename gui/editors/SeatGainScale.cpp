#include "gui/editors/SeatGainScale.h"

#include <cmath>
#include <string>

namespace GUI {

SeatGainScale::SeatGainScale(float minimum, float maximum) : minimum(minimum), maximum(maximum) {}

int SeatGainScale::position(float value) const {
    const float scaled = std::floor((value - minimum) / (maximum - minimum) * static_cast<float>(lastPosition) + 0.5f);
    if (!(scaled >= 0.0f)) {
        return 0;
    }
    return scaled > static_cast<float>(lastPosition) ? lastPosition : static_cast<int>(scaled);
}

float SeatGainScale::value(int position) const {
    return minimum + (maximum - minimum) * static_cast<float>(position) / static_cast<float>(lastPosition);
}

std::wstring SeatGainScale::percentText(float value) {
    const float percent = value * 100.0f;
    const unsigned shown = percent >= 1.0f ? static_cast<unsigned>(percent) : 0u;
    return std::to_wstring(shown) + L"%";
}

}  // namespace GUI
