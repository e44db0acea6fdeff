#pragma once

namespace GUI {

// Size and placement rules of the main window, free of any window so that they can be
// checked for every screen set-up.
struct FrameSize {
    int width;
    int height;
};

// 820 x 560 pixels at 96 dpi, scaled by the screen's logical pixels per inch in single
// precision and truncated toward zero.
FrameSize computeFrameSize(int logPixelsX, int logPixelsY);

// Keeps one coordinate of the window on the virtual screen:
// max(0, min(position, virtualOrigin + virtualExtent - size)).
int clampFramePosition(int position, int virtualOrigin, int virtualExtent, int size);

struct SizingRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The rule for a sizing drag: dragging the right edge leaves the rectangle as it is and
// returns false; any other edge gives it 820 x 500 pixels from its top-left corner and
// returns true. rightEdge tells whether the right edge is being dragged.
bool applySizingRule(bool rightEdge, SizingRect& rect);

}  // namespace GUI
