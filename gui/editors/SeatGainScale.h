#pragma once

#include <string>

namespace GUI {

// A seat profile gain on its trackbar: the positions 0 to 20 spread evenly over the gain's
// range, so a position shows minimum + (maximum - minimum) * position / 20.
class SeatGainScale {
public:
    static constexpr int lastPosition = 20;

    SeatGainScale(float minimum, float maximum);

    // The nearest position of a value; a value outside the range (or not a number) shows at
    // the nearer end.
    int position(float value) const;
    float value(int position) const;

    // The value times 100, truncated in single precision, with "%": position 7 of a level
    // (0.7f) shows "70%".
    static std::wstring percentText(float value);

private:
    float minimum;
    float maximum;
};

}  // namespace GUI
