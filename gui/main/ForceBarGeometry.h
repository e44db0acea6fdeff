#pragma once

namespace GUI {

// Pixel geometry of a force bar of the forces window, along its length (the width of a
// horizontal bar, the height of a vertical one).

// The bar value clamped to [-1, 1].
float clampBarValue(float value);

// Where the filled band ends: for a vertical bar h/2 - trunc(value * 0.5 * h), so positive
// values lie above the centre; for a horizontal bar w/2 - trunc(value * -0.5 * w), so
// positive values lie right of it.
int forceBarPosition(float value, int length, bool vertical);

// The k-th of the seven grid lines (k = 1 ... 7): trunc(k / 8 * length).
int forceBarGridLine(int k, int length);

}  // namespace GUI
