#include "gui/main/FrameGeometry.h"

#include <algorithm>

namespace GUI {

FrameSize computeFrameSize(int logPixelsX, int logPixelsY) {
    const float width = static_cast<float>(logPixelsX) / 96.0f * 820.0f;
    const float height = static_cast<float>(logPixelsY) / 96.0f * 560.0f;
    return FrameSize{static_cast<int>(width), static_cast<int>(height)};
}

int clampFramePosition(int position, int virtualOrigin, int virtualExtent, int size) {
    return std::max(0, std::min(position, virtualOrigin + virtualExtent - size));
}

bool applySizingRule(bool rightEdge, SizingRect& rect) {
    if (rightEdge) {
        return false;
    }
    rect.right = rect.left + 820;
    rect.bottom = rect.top + 500;
    return true;
}

}  // namespace GUI
