#include "gui/main/ForceBarGeometry.h"

#include <cmath>

namespace GUI {

float clampBarValue(float value) {
    if (!(value > -1.0f)) {
        return std::isnan(value) ? 0.0f : -1.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

int forceBarPosition(float value, int length, bool vertical) {
    if (vertical) {
        return length / 2 - static_cast<int>(value * 0.5f * static_cast<float>(length));
    }
    return length / 2 - static_cast<int>(value * -0.5f * static_cast<float>(length));
}

int forceBarGridLine(int k, int length) {
    return static_cast<int>(static_cast<float>(k) / 8.0f * length);
}

}  // namespace GUI
